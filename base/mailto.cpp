/*
 * Builds a mailto URL with no recipient, percent-encoding subject and body with EncodeUrlPart.
 */
#include "base/mailto.h"

#include "base/http_util.h"

namespace base {

std::string MailtoUrl(std::string_view Subject, std::string_view Body) {
  return "mailto:?subject=" + EncodeUrlPart(Subject) + "&body=" + EncodeUrlPart(Body);
}

}  // namespace base
