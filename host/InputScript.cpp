/*
 * Turns the text of an input script into a time-sorted list of events. ParseInputScript splits the
 * text into lines, drops blank and '#' lines and hands the others to parseLine, which has
 * parseCommand fill an InputEvent from a word stream and then refuses non-finite numbers and
 * leftover words. Parsing checks the form and range of arguments only; whether a target exists is
 * left to whoever plays the events. A malformed line is logged and skipped, so it does not stop
 * the rest of the script.
 */
#include "host/InputScript.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/base/Log.h"

namespace host {

namespace {
// The stream refuses "nan" and "inf"; a number too large for a double fails too, but the check below
// keeps the rule plain.
bool finite(const InputEvent& event) {
    // Fields a command does not use keep their finite defaults, so one check serves all the kinds.
    return std::isfinite(event.time) && std::isfinite(event.x1) && std::isfinite(event.y1) && std::isfinite(event.x2) &&
           std::isfinite(event.y2) && std::isfinite(event.duration);
}

// An optional whole number of at least 1 after the command; `fallback` without one.
bool OptionalCount(std::istringstream& in, int& value, int fallback) {
    // Only a missing word yields the fallback, which skips the range check; callers can thus pass
    // -1 or 0 as a mark that no number was written. That failed read also leaves the stream
    // failed, so parseLine then finds no extra word.
    std::string word;
    if (!(in >> word)) {
        value = fallback;
        return true;
    }
    std::istringstream number(word);
    // The word must be used up by the number: "3" reaches the end and passes, while "3x" and "2.5"
    // stop early and are refused.
    return (number >> value) && number.eof() && value >= 1;
}

// An optional duration above 0 seconds; `seconds` keeps its value without one.
bool OptionalSeconds(std::istringstream& in, double& seconds) {
    std::string word;
    if (!(in >> word)) return true;
    std::istringstream number(word);
    double value = 0.0;
    // Zero and negative durations make the line malformed instead of falling back to the default.
    if (!(number >> value) || !number.eof() || !(value > 0.0)) return false;
    seconds = value;
    return true;
}

bool parseCommand(std::istringstream& in, InputEvent& event) {
    std::string command;
    // Time and command lead the line; without both, or with a time below zero, nothing else is
    // read.
    if (!(in >> event.time >> command) || event.time < 0.0) return false;
    if (command == "tap") {
        std::string word;
        if (!(in >> word)) return false;
        if (word == "text" || word == "frame") {
            event.kind = word == "text" ? InputEvent::Kind::TapText : InputEvent::Kind::TapFrame;
            return static_cast<bool>(in >> event.name);
        }
        if (word == "spot") {
            event.kind = InputEvent::Kind::TapSpot;
            // Read straight from the line, so a tail such as the ".5" of "1.5" stays in the stream
            // and parseLine refuses it as an extra word.
            return static_cast<bool>(in >> event.value);
        }
        if (word == "icon") {
            event.kind = InputEvent::Kind::TapIcon;
            return static_cast<bool>(in >> event.value);
        }
        if (word == "caravan") {
            event.kind = InputEvent::Kind::TapCaravan;
            std::string extra;
            // Here the failed read is the good case: it means the line ends after the command.
            return !(in >> extra);
        }
        if (word == "building") {
            event.kind = InputEvent::Kind::TapBuilding;
            return static_cast<bool>(in >> event.value);
        }
        if (word == "shop") {
            if (!(in >> word)) return false;
            // The three button words are tried first; any other word has to be a cell id, where 0
            // is allowed.
            if (word == "build" || word == "buy" || word == "sell") {
                event.kind = InputEvent::Kind::TapShopButton;
                event.name = word;
                return true;
            }
            event.kind = InputEvent::Kind::TapShop;
            std::istringstream number(word);
            return (number >> event.value) && number.eof() && event.value >= 0;
        }
        if (word == "menu") {
            event.kind = InputEvent::Kind::TapMenu;
            return (in >> event.name) && (event.name == "paint" || event.name == "swap");
        }
        if (word == "notification") {
            event.kind = InputEvent::Kind::TapNotification;
            std::string extra;
            return !(in >> extra);
        }
        if (word == "tooltip") {
            event.kind = InputEvent::Kind::TapTooltip;
            std::string extra;
            return (in >> event.value) && !(in >> extra);
        }
        if (word == "marker") {
            event.kind = InputEvent::Kind::TapMarker;
            return OptionalCount(in, event.value, 1);
        }
        // No keyword matched, so the word already taken from the stream is either "centre" or the
        // x coordinate itself.
        event.kind = InputEvent::Kind::Tap;
        if (word == "centre") {
            event.fromCentre = true;
            return static_cast<bool>(in >> event.x1 >> event.y1);
        }
        // x is parsed from the saved word and y from the line: "0.5 tap 100 200" has "100" in
        // `word` and "200" still in `in`.
        std::istringstream x(word);
        return (x >> event.x1) && x.eof() && (in >> event.y1);
    }
    if (command == "press") {
        event.kind = InputEvent::Kind::PressFrame;
        std::string word;
        if (!(in >> word) || word != "frame" || !(in >> event.name)) return false;
        return OptionalSeconds(in, event.duration);
    }
    if (command == "expect") {
        std::string what;
        if (!(in >> what)) return false;
        if (what == "notification") {
            event.kind = InputEvent::Kind::ExpectNotification;
            std::string type;
            if (!(in >> type)) return false;
            // "none" is the only way to ask for no notification: a written -1 falls outside 1000
            // to 1011 and is refused.
            if (type == "none") {
                event.value = -1;
                return true;
            }
            std::istringstream number(type);
            return (number >> event.value) && number.eof() && event.value >= 1000 && event.value <= 1011;
        }
        if (what == "tutorial") {
            event.kind = InputEvent::Kind::ExpectTutorial;
            std::string type;
            if (!(in >> type)) return false;
            std::istringstream number(type);
            // Unlike the notification line, "none" is spelled as the number -1 here, so the range
            // starts there.
            return (number >> event.value) && number.eof() && event.value >= -1 && event.value <= 57;
        }
        if (!(in >> event.value)) return false;
        if (what == "popup")
            event.kind = InputEvent::Kind::ExpectPopup;
        else if (what == "scene")
            event.kind = InputEvent::Kind::ExpectScene;
        else
            return false;
        return true;
    }
    if (command == "drag") {
        event.kind = InputEvent::Kind::Drag;
        // Looks at the next character without taking it: a coordinate cannot start with 'c', so it
        // tells "centre" from X1 and leaves X1 whole for the read below.
        if (in >> std::ws && in.peek() == 'c') {
            std::string word;
            if (!(in >> word) || word != "centre") return false;
            event.fromCentre = true;
        }
        if (!(in >> event.x1 >> event.y1 >> event.x2 >> event.y2)) return false;
        return OptionalSeconds(in, event.duration);
    }
    if (command == "back") {
        event.kind = InputEvent::Kind::Back;
        return true;
    }
    if (command == "kingdom") {
        event.kind = InputEvent::Kind::Kingdom;
        return true;
    }
    if (command == "background") {
        event.kind = InputEvent::Kind::Background;
        return true;
    }
    if (command == "foreground") {
        event.kind = InputEvent::Kind::Foreground;
        return true;
    }
    if (command == "screenshot") {
        event.kind = InputEvent::Kind::Screenshot;
        if (!(in >> event.name)) return false;
        // A bare file name: the screenshot stays inside the output folder.
        return event.name.find('/') == std::string::npos && event.name != "." && event.name != "..";
    }
    if (command == "quit") {
        event.kind = InputEvent::Kind::Quit;
        return true;
    }
    if (command == "type") {
        event.kind = InputEvent::Kind::Type;
        std::string rest;
        // Takes the rest of the line at once, so inner and trailing spaces belong to the text and
        // parseLine finds no extra words. Only the blanks before the text are cut.
        std::getline(in, rest);
        const size_t start = rest.find_first_not_of(" \t");
        if (start == std::string::npos) return false;
        event.name = rest.substr(start);
        return true;
    }
    if (command == "return") {
        event.kind = InputEvent::Kind::Return;
        return true;
    }
    if (command == "village") {
        event.kind = InputEvent::Kind::Village;
        // -1 stands for the current village. A written number must be 0 or more, so the mark
        // cannot be typed by hand.
        event.value = -1;
        std::string word;
        if (!(in >> word)) return true;
        std::istringstream number(word);
        return static_cast<bool>(number >> event.value) && number.eof() && event.value >= 0;
    }
    if (command == "board") {
        std::string mode;
        if (!(in >> mode) || (mode != "field" && mode != "mine" && mode != "sea")) return false;
        event.kind = mode == "field"  ? InputEvent::Kind::BoardField
                     : mode == "mine" ? InputEvent::Kind::BoardMine
                                      : InputEvent::Kind::BoardSea;
        // Without a village the value is -1, the current one; a written village starts from 1.
        return OptionalCount(in, event.value, -1);
    }
    if (command == "enter") {
        event.kind = InputEvent::Kind::Enter;
        if (!(in >> event.name)) return false;
        if (event.name != "field" && event.name != "cave" && event.name != "mine" && event.name != "sea") return false;
        return OptionalCount(in, event.value, -1);
    }
    if (command == "popup") {
        event.kind = InputEvent::Kind::Popup;
        std::string word;
        if (!(in >> word)) return false;
        std::istringstream number(word);
        return static_cast<bool>(number >> event.value) && number.eof() && event.value > 0;
    }
    if (command == "buy") {
        event.kind = InputEvent::Kind::Buy;
        std::string word;
        if (!(in >> word)) return false;
        // The castle form needs its own kind and an id from 1, while a plain entity id may be 0
        // and may be followed by "gold".
        if (word == "castle") {
            event.kind = InputEvent::Kind::BuyCastle;
            std::string extra;
            if (!(in >> word) || (in >> extra)) return false;
            std::istringstream number(word);
            return (number >> event.value) && number.eof() && event.value >= 1;
        }
        std::istringstream number(word);
        if (!(number >> event.value) || !number.eof() || event.value < 0) return false;
        if (in >> word) {
            if (word != "gold") return false;
            event.gold = true;
        }
        return true;
    }
    if (command == "chain") {
        event.kind = InputEvent::Kind::Chain;
        // A count starts with neither 's' nor 't', so one look ahead separates "chain 3" from the
        // worded forms. On a bare "chain" there is no character to see, and OptionalCount below
        // supplies 1.
        if (in >> std::ws && (in.peek() == 's' || in.peek() == 't')) {
            std::string word;
            if (!(in >> word)) return false;
            if (word == "ship") {
                event.kind = InputEvent::Kind::ChainShip;
            } else if (word == "tile") {
                if (!(in >> word)) return false;
                std::istringstream number(word);
                // Kind 0 means any tile in the event, so a written kind must be at least 1. "chain
                // tile 12 3" gives tile 12 and value 3; "chain ship 4" leaves tile at 0 and puts
                // the steps, 4, in value.
                if (!(number >> event.tile) || !number.eof() || event.tile < 1) return false;
            } else {
                return false;
            }
        }
        return OptionalCount(in, event.value, 1);
    }
    if (command == "give") {
        event.kind = InputEvent::Kind::GiveTool;
        std::string word;
        if (!(in >> word) || (word != "tool" && word != "almanac")) return false;
        if (word == "almanac") {
            event.kind = InputEvent::Kind::GiveAlmanacTab;
            return static_cast<bool>(in >> event.value) && event.value >= 0 && event.value <= 5;
        }
        if (!(in >> word)) return false;
        std::istringstream number(word);
        // The tool id goes into `tile` because `value` holds the count: "give tool 5 2" gives tile
        // 5 and value 2. The "tool" command below keeps its id in `value` instead.
        if (!(number >> event.tile) || !number.eof() || event.tile < 1) return false;
        return OptionalCount(in, event.value, 1);
    }
    if (command == "tool") {
        event.kind = InputEvent::Kind::Tool;
        // The fallback 0 fails the test after it, which makes the id compulsory although the
        // helper treats it as optional.
        return OptionalCount(in, event.value, 0) && event.value >= 1;
    }
    return false;
}

// A command, its arguments, and nothing after them.
bool parseLine(const std::string& line, InputEvent& event) {
    std::istringstream in(line);
    // The finite check must pass before an event reaches the sort in ParseInputScript: a NaN time
    // would break the ordering that the comparison relies on.
    if (!parseCommand(in, event) || !finite(event)) return false;
    std::string extra;
    return !(in >> extra);
}
}  // namespace

std::string LogExcerpt(const std::string& text) {
    if (text.size() <= kLogExcerptBytes) return text;
    // The text is longer than the limit here, so text[cut] exists. If a three-byte character fills
    // bytes 118 to 120, cut steps back from 120 to 118 and the excerpt holds 118 bytes; the size
    // reported is still that of the full text.
    size_t cut = kLogExcerptBytes;
    // Back to the start of a UTF-8 character: continuation bytes are 10xxxxxx.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return text.substr(0, cut) + "... (" + std::to_string(text.size()) + " bytes)";
}

std::vector<InputEvent> ParseInputScript(const std::string& text, const std::string& sourceName, int* skipped) {
    std::vector<InputEvent> events;
    std::istringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Handles CRLF scripts: a '\r' left in place would end up in the text of a "type" line and
        // make an empty line look like a malformed one.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        // A fresh event for every line, since a failed parse may leave some fields already filled.
        InputEvent event;
        event.line = lineNumber;
        if (!parseLine(line, event)) {
            engine::log("Host", engine::LogLevel::Warning, "%s:%d: cannot read input event \"%s\", skipped",
                        sourceName.c_str(), lineNumber, LogExcerpt(line).c_str());
            // Adds to the caller's number without resetting it, so one counter can run over
            // several scripts; it has to be initialised beforehand.
            if (skipped) ++*skipped;
            continue;
        }
        events.push_back(event);
    }
    // Script lines may stand in any time order. Stability matters for lines with equal times: a
    // tap and an expect both at 2.0 keep the order in which they were written.
    std::stable_sort(events.begin(), events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return events;
}

}  // namespace host
