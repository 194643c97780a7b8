#pragma once
// Where window-free code sends the messages it must show the user. The program installs the
// themed message box; tests install a recorder. Until then messages go nowhere (and answer OK).
#include <memory>
#include <string_view>

namespace base {

// Windows message-box icon values; they also choose the event sound.
enum TMsgIcon : int { miNone = 0, miError = 16, miQuestion = 32, miWarning = 48, miInformation = 64 };

class IMessageSink {
public:
  virtual ~IMessageSink() = default;
  // Shows one message with a single OK button; returns the modal result (1 for OK).
  virtual int ShowMessage(std::string_view text, std::string_view caption, int icon) = 0;
};

// The sink is shared: one replaced while its message is showing stays alive until it returns.
std::shared_ptr<IMessageSink> MessageSink();
// nullptr restores the silent default.
void SetMessageSink(std::shared_ptr<IMessageSink> sink);

}  // namespace base
