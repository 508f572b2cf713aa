/*
 * Chooses the zero prefix by the id's range: 7 gives "007", 42 gives "042", 1234 stays "1234".
 */
#include "data/DataKey.h"

#include <cstdio>

std::string FormatDataKey(int id) {
    char text[16];
    if (id <= 9) {
        std::snprintf(text, sizeof text, "00%i", id);
    } else if (id <= 99) {
        std::snprintf(text, sizeof text, "0%i", id);
    } else {
        std::snprintf(text, sizeof text, "%i", id);
    }
    return text;
}
