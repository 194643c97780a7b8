#pragma once
// The provider as the provider tests start from it: a settings file with the service's section, a
// provider made from it, a scratch data folder and a transport that answers from memory. The data
// folder is put back when the fixture ends.
//
//   TNWxFixture<> f({{"Location", "KVAY"}});   // [Service0] keys written before the provider is made
//   f.net->answers[url] = document;            // then f.UseTransport() for the in-memory answers
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/ini_file.h"
#include "providers/nws/nws_consts.h"
#include "providers/nws/nws_service.h"
#include "service/wx_folders.h"
#include "tests/support/test_paths.h"
#include "tests/support/url_transport.h"

namespace nws {

using TServiceSettings = std::vector<std::pair<std::string, std::string>>;

template <class TService = TNWxService>
struct TNWxFixture {
  testsupport::ScratchDir data;
  service::TDataFolderScope dataFolder{data.Path()};
  base::TMemIniFile ini;
  std::shared_ptr<testsupport::TUrlTransport> net = std::make_shared<testsupport::TUrlTransport>();
  std::unique_ptr<TService> wx;
  int locationRequired = 0;

  explicit TNWxFixture(const TServiceSettings& Settings = {}) {
    EXPECT_TRUE(AddNWSService(&ini, 0));
    for (const auto& [key, value] : Settings) ini.WriteString("Service0", key, value);
    wx = service::TCustomWxService::CreateUnownedService<TService>(0, &ini);
    wx->OnLocationRequired = [this](base::TObject*) { ++locationRequired; };
  }

  // Requests go to Transport (the in-memory one by default), and the provider is online.
  void UseTransport(std::shared_ptr<base::IHttpTransport> Transport = nullptr) {
    wx->SetTransport(Transport ? std::move(Transport) : net);
    EXPECT_TRUE(wx->CheckOnline());
  }
};

}  // namespace nws
