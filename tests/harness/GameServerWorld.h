#pragma once
// The players, kingdoms, presents and royal quests a loopback game server starts with, read from a
// JSON file (the demo's host/demo_server.json):
//   {"users": [{"name": "Ansel", "facebook": "fb-1", "googlegames": "", "gamecenter": "",
//               "kingdom": {... the game's kingdom record without "UserID" ...}}, ...],
//    "presents": [{"from": "Ansel", "to": "Me"}, ...],
//    "quests": [{"definition": 1, "state": 1,
//                "participants": [{"user": "Ansel", "owner": true, "progress": 12, "updated": true,
//                                  "collected": false}, ...]}, ...]}
// Users are named uniquely and have at least one social id; presents and quests name them. The
// server gives the ids ("u1"... in the order listed). A file that cannot be read or says something
// else adds nothing and reports "FILE:LINE: what is wrong".

#include <string>

namespace testsupport {

class LoopbackGameServer;

class GameServerWorld {
public:
    /// Adds the file's world to `server`; false with `error` set (nothing added) when it is unusable.
    static bool Load(const std::string& path, LoopbackGameServer& server, std::string& error);
    /// The same from the file's text; `path` only names it in the error.
    static bool LoadText(const std::string& text, const std::string& path, LoopbackGameServer& server,
                         std::string& error);
};

}  // namespace testsupport
