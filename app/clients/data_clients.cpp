#include "app/clients/data_clients.h"

#include <cstddef>
#include <utility>

namespace app {

TDataClient::TDataClient(uintptr_t Window, std::string WindowText, std::unique_ptr<TProcessRef> Process,
                         uint32_t ProcessId, uint32_t ThreadId, base::TDateTime Now)
    : FWindow(Window),
      FWindowText(std::move(WindowText)),
      FProcess(std::move(Process)),
      FProcessId(ProcessId),
      FThreadId(ThreadId),
      FLastContact(Now) {}

bool TDataClient::IsExpired(base::TDateTime Now) const {
  return base::SpanPassed(FLastContact, Now, FExpiry / base::kMinutesPerDay);
}

TDataClient* TClientList::Find(uintptr_t Window) const {
  for (size_t i = FItems.size(); i-- > 0;)
    if (FItems[i]->Window() == Window) return FItems[i].get();
  return nullptr;
}

TDataClient& TClientList::Add(std::unique_ptr<TDataClient> Client) {
  // A full list makes room by dropping the client heard from least recently (a window that went
  // long ago, most likely); one that asks again is recorded again.
  if (FItems.size() >= kMaxClients) {
    size_t oldest = 0;
    for (size_t i = 1; i < FItems.size(); ++i)
      if (FItems[i]->LastContact() < FItems[oldest]->LastContact()) oldest = i;
    FItems.erase(FItems.begin() + static_cast<std::ptrdiff_t>(oldest));
  }
  FItems.push_back(std::move(Client));
  return *FItems.back();
}

void TClientList::Delete(int Index) {
  if (Index >= 0 && Index < Count()) FItems.erase(FItems.begin() + Index);
}

void TClientList::DeleteProcess(uint32_t ProcessId) {
  std::erase_if(FItems, [ProcessId](const std::unique_ptr<TDataClient>& c) { return c->ProcessId() == ProcessId; });
}

void TClientList::TerminateAll(uint32_t ExitCode) {
  for (size_t i = FItems.size(); i-- > 0;) {
    if (TProcessRef* p = FItems[i]->Process(); p && p->Running()) p->Terminate(ExitCode);
    FItems.pop_back();
  }
}

TDataClient* TClientList::ViewClient() const {
  // Scanned from the end, every match taking over: the earliest one wins.
  TDataClient* found = nullptr;
  for (size_t i = FItems.size(); i-- > 0;)
    if (FItems[i]->Process() && FItems[i]->WindowText().find("View") != std::string::npos) found = FItems[i].get();
  return found;
}

}  // namespace app
