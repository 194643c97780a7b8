// The update check over answers a server chooses: the input's parts are Version.txt, Message.txt,
// Update.exe and Update.exe.sig as the update base serves them. The real update client reads the
// control file, shows the server message or the offer (accepted), downloads the updater and its
// signature and decides whether it may run; the window-free rules also read each part on their
// own. Besides a crash or a sanitizer report, it is a fault when an updater starts whose bytes
// and signature the verifier did not accept, or when the verifier is given anything but a
// 64-byte r||s.
#include <any>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/update/update_client.h"
#include "base/files.h"
#include "base/update_check.h"
#include "base/updater_signature.h"
#include "tests/support/fuzz_parts.h"
#include "tests/support/msg_recorder.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

constexpr const char* kBase = "http://update.example/brisa/";

class TFuzzHost : public app::TUpdateHost {
public:
  explicit TFuzzHost(std::string folder) : folder_(std::move(folder)) {}
  bool Closing() const override { return false; }
  bool Terminated() const override { return false; }
  bool HasProvider() const override { return true; }
  bool ProbeHost() override { return true; }
  std::string Location() const override { return "Springfield, IL"; }
  std::optional<std::string> FileVersion() const override { return "2.1.0.7"; }
  std::string LanguageCode() const override { return "ENU"; }
  std::string ProfileFolder() const override { return folder_; }
  bool UpdateEnabled() const override { return update; }
  void SetUpdateEnabled(bool Value) override { update = Value; }
  base::TComponent* BoxOwner() const override { return nullptr; }
  int OpenUpdater(const std::string& Path) override {
    std::string bytes;
    Check(base::ReadFileBytes(Path, bytes));
    Check(verified && bytes == verifiedBytes);
    ++opened;
    return 42;
  }
  void CloseForUpdate() override {}

  bool update = true;
  bool verified = false;
  std::string verifiedBytes;
  int opened = 0;

private:
  std::string folder_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static testsupport::ScratchDir dir;
  const auto parts = testsupport::FuzzParts(testsupport::FuzzBytes(data, size), 4);
  auto part = [&parts](size_t i) { return i < parts.size() ? parts[i] : std::string_view(); };

  // The window-free rules on every part.
  for (std::string_view text : parts) {
    for (bool enabled : {false, true}) {
      base::TVersionInfo info;
      base::ReadVersionText(text, enabled, info);
    }
    (void)base::VersionCode(text.substr(0, text.find('\n')));
    (void)base::ServerMessageFromText(text);
    (void)base::UpdateUserName(text);
    (void)base::UpdateUserAgent(text);
  }

  TFuzzHost host(dir.Path());
  auto net = std::make_shared<testsupport::TUrlTransport>();
  const std::string base(kBase);
  net->answers[base + "Version.txt"] = std::string(part(0));
  if (parts.size() > 1) net->answers[base + "Message.txt"] = std::string(part(1));
  if (parts.size() > 2) net->answers[base + "Update.exe"] = std::string(part(2));
  if (parts.size() > 3) net->answers[base + "Update.exe.sig"] = std::string(part(3));

  app::TUpdateClient client(host);
  client.SetTransport(net);
  client.SetUpdateBase(kBase);
  // The verifier accepts an updater whose first byte is odd, so both verdicts are reached.
  client.SetUpdaterCheck(std::string(64, 'k'),
                         [&host](std::string_view exe, std::string_view key, std::string_view rs) {
                           Check(rs.size() == 64 && key.size() == 64);
                           host.verified = !exe.empty() && (static_cast<unsigned char>(exe[0]) & 1);
                           host.verifiedBytes = std::string(exe);
                           return host.verified;
                         });
  testsupport::TMsgRecorder boxes;
  for (int i = 0; i < 4; ++i) boxes.Answer(base::MsgOk, false);
  client.CheckForUpdate(false);
  // No file of the update stays behind unless it was verified.
  if (!host.verified) Check(!base::FileExists(dir.File("Update.exe")));
  Check(!base::FileExists(dir.File("Update.exe.sig")));
  base::DeleteFile(dir.File("Update.exe"));
  return 0;
}
