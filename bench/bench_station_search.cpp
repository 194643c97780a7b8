// What one station search costs on the full shipped tables: loading Station.dat (and Zone.dat),
// the distance update, and the sort by distance; plus the city/ZIP lookup of the search library.
// Usage: bench_station_search [program folder] [zip table]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/files.h"
#include "service/data_module.h"
#include "service/locarune/cityzip_table.h"

namespace {

double MedianMs(int runs, const std::function<void()>& work) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    auto start = std::chrono::steady_clock::now();
    work();
    ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(ms.begin(), ms.end());
  return ms[ms.size() / 2];
}

std::string Native(std::string path) {
#ifdef _WIN32
  std::replace(path.begin(), path.end(), '/', '\\');
  if (path.size() > 1 && path[0] == '\\') path = "Z:" + path;
#endif
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  std::string folder = argc > 1 ? argv[1] : Native(BRISA_BINARY_DIR "/program/");
  std::string zipTable = argc > 2 ? argv[2] : Native(BRISA_SOURCE_DIR "/service/locarune/zipcodes.tsv");
  TData data("");
  const int runs = 15;

  double loadStation = MedianMs(runs, [&] { data.Station.LoadFromFile(folder + "Station.dat"); });
  double loadZone = MedianMs(runs, [&] { data.Zone.LoadFromFile(folder + "Zone.dat"); });
  if (!data.Station.Active() || data.Station.RecordCount() == 0 || !data.Zone.Active()) {
    std::fprintf(stderr, "cannot load %sStation.dat / Zone.dat\n", folder.c_str());
    return 1;
  }
  const int stations = data.Station.StoredRowCount(), zones = data.Zone.StoredRowCount();

  // Distance updates with the box filter on (as the search runs them), alternating two centres
  // so that every run really reorders the table.
  data.Station.SetFiltered(true);
  data.Zone.SetFiltered(true);
  bool flip = false;
  auto centre = [&] {
    flip = !flip;
    data.SetCenter(flip ? 40.79 : 40.44, flip ? -77.86 : -79.99);
  };
  double updateStation = MedianMs(runs, [&] {
    centre();
    data.UpdateStationDistances();
  });
  double updateZone = MedianMs(runs, [&] {
    centre();
    data.UpdateZoneDistances();
  });
  // The sort alone: every station by distance (filter off, the whole table).
  data.Station.SetFiltered(false);
  double sortStation = MedianMs(runs, [&] {
    data.Station.SetIndexFieldNames("");
    data.Station.SetIndexFieldNames("Distance;State");
    data.Station.First();
  });
  // A whole search as the provider runs it: filter off, centre, filter on, distances, list all.
  int listed = 0;
  double search = MedianMs(runs, [&] {
    data.Station.SetFiltered(false);
    centre();
    data.Station.SetFiltered(true);
    data.UpdateStationDistances();
    listed = 0;
    for (; !data.Station.Eof(); data.Station.Next()) {
      std::string entry =
          data.Station.FieldByName("Distance").AsString() + " mi., " + data.Station.FieldByName("Name").AsString();
      listed += entry.empty() ? 0 : 1;
    }
  });

  std::printf("station table: %d stations, zone table: %d zones\n", stations, zones);
  std::printf("  LoadFromFile Station.dat     %8.2f ms\n", loadStation);
  std::printf("  LoadFromFile Zone.dat        %8.2f ms\n", loadZone);
  std::printf("  UpdateStationDistances       %8.2f ms\n", updateStation);
  std::printf("  UpdateZoneDistances          %8.2f ms\n", updateZone);
  std::printf("  sort every station           %8.2f ms\n", sortStation);
  std::printf("  whole search (%3d listed)    %8.2f ms\n", listed, search);

  std::string text;
  if (base::ReadFileBytes(zipTable, text)) {
    locarune::CityZipTable table;
    double parse = MedianMs(5, [&] { table.Parse(text); });
    double byName = MedianMs(runs, [&] { table.Find("Springfield"); });
    double byZip = MedianMs(runs, [&] { table.Find("16801"); });
    double partial = MedianMs(runs, [&] { table.Find("Statesbo"); });
    std::printf("city/ZIP table: %zu places\n", table.Size());
    std::printf("  parse (first lookup)         %8.2f ms\n", parse);
    std::printf("  lookup by city name          %8.2f ms\n", byName);
    std::printf("  lookup by ZIP code           %8.2f ms\n", byZip);
    std::printf("  lookup by name prefix        %8.2f ms\n", partial);
  }
  return 0;
}
