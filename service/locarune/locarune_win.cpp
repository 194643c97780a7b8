// Locarune.dll: the city/ZIP lookup library the setup dialog searches US places with.
//   CityZipLookUp(Query, Mode): int   Mode 4 answers a city name, "City, ST" or a ZIP code (prefix)
//   SetCityZipEnum(Callback)          registers the row callback (null removes it)
//   GetData(): int                    the number of places the library knows
// With a callback every place is handed over as one line during the call. Without one, the lines
// are written into the query buffer separated by "&"; the library cannot know that buffer's size,
// so it writes no more than the query's own length and its terminating zero (the least the caller
// provides), cutting the answer after the last whole line that fits.
#include <cstring>
#include <mutex>
#include <string>

#include "service/locarune/cityzip_table.h"
#include "win/win32.h"

#include <zlib.h>

namespace {

using TCityZipEnum = void(__stdcall*)(char* Line);

constexpr int kModeCityZip = 4;
constexpr size_t kMaxPlaces = 100;

HMODULE g_module = nullptr;
std::mutex g_lock;
TCityZipEnum g_enum = nullptr;

bool Gunzip(const unsigned char* data, size_t size, std::string& out) {
  z_stream z{};
  if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return false;  // gzip wrapper
  z.next_in = const_cast<Bytef*>(data);
  z.avail_in = static_cast<uInt>(size);
  char chunk[64 * 1024];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = reinterpret_cast<Bytef*>(chunk);
    z.avail_out = sizeof chunk;
    rc = inflate(&z, Z_NO_FLUSH);
    out.append(chunk, sizeof chunk - z.avail_out);
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

const locarune::CityZipTable& Table() {
  static locarune::CityZipTable table;
  static std::once_flag once;
  std::call_once(once, [] {
    HRSRC res = FindResourceW(g_module, L"ZIPCODES", MAKEINTRESOURCEW(10));  // RT_RCDATA
    HGLOBAL data = res ? LoadResource(g_module, res) : nullptr;
    const unsigned char* bytes = data ? static_cast<const unsigned char*>(LockResource(data)) : nullptr;
    std::string text;
    if (bytes && Gunzip(bytes, SizeofResource(g_module, res), text)) table.Parse(text);
  });
  return table;
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    g_module = instance;
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

extern "C" __declspec(dllexport) int __stdcall CityZipLookUp(char* Query, int Mode) {
  if (!Query || Mode != kModeCityZip) return 0;
  try {
    std::lock_guard<std::mutex> guard(g_lock);
    const size_t capacity = std::strlen(Query) + 1;
    auto places = Table().Find(Query, kMaxPlaces);
    if (places.empty()) return 0;
    if (g_enum) {
      for (const locarune::Place* p : places) {
        std::string line = locarune::PlaceLine(*p, *places.front());
        g_enum(line.data());
      }
    } else {
      std::string answer;
      for (const locarune::Place* p : places) {
        std::string line = locarune::PlaceLine(*p, *places.front());
        size_t size = answer.size() + (answer.empty() ? 0 : 1) + line.size();
        if (size + 1 > capacity) break;
        if (!answer.empty()) answer += '&';
        answer += line;
      }
      std::memcpy(Query, answer.c_str(), answer.size() + 1);
    }
    return static_cast<int>(places.size());
  } catch (...) {
    return 0;  // nothing may unwind into the caller
  }
}

extern "C" __declspec(dllexport) void __stdcall SetCityZipEnum(TCityZipEnum Callback) {
  std::lock_guard<std::mutex> guard(g_lock);
  g_enum = Callback;
}

extern "C" __declspec(dllexport) int __stdcall GetData() {
  try {
    return static_cast<int>(Table().Size());
  } catch (...) {
    return 0;
  }
}
