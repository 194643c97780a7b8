#pragma once
// A mailto address with no recipient, whose subject and body carry any text whole.
#include <string>
#include <string_view>

namespace base {

// Subject and body percent-encoded entirely (so "&", "?", "%", line breaks and non-ASCII text
// stay part of them); nothing is shortened.
std::string MailtoUrl(std::string_view Subject, std::string_view Body);

}  // namespace base
