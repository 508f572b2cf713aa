#pragma once
// The key of a record that remote configuration can change: its id written with at least three
// digits ("007", "042", "123").

#include <string>

std::string FormatDataKey(int id);
