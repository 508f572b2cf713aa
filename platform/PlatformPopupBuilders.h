#pragma once
// Registers the platform's popups with the scene's popup table: the sign-ins (34, 35) and sharing
// (42), which asks first whether pictures may be shared (44).

void RegisterPlatformPopups();
