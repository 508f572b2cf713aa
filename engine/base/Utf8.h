#pragma once
// UTF-8 to code points and back, for the text input and the Java strings of the JNI layer.

#include <string>

namespace engine {

/// The code points of `text`. A byte run that forms no valid UTF-8 sequence (a stray or cut one, an
/// overlong form, a surrogate, a value above U+10FFFF) gives one `replacement`, or nothing when it is 0.
std::u32string decodeUtf8(const std::string& text, char32_t replacement = 0);
void appendUtf8(std::string& out, char32_t codepoint);

}  // namespace engine
