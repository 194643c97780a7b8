/*
 * Works on the equirectangular approximation. A distance scales the longitude difference by the
 * cosine of the mean latitude. A box widens the radius, taken as an angle of radius over earth
 * radius, by the inverse cosine of the centre latitude.
 */
#include "service/geo.h"

#include <cmath>
#include <numbers>

namespace {
double Radians(double deg) { return deg * std::numbers::pi / 180.0; }
double Degrees(double rad) { return rad * 180.0 / std::numbers::pi; }
}  // namespace

double GeoDistance(bool Km, double Lat1, double Lon1, double Lat2, double Lon2) {
  double lat1 = Radians(Lat1), lat2 = Radians(Lat2);
  double x = (Radians(Lon2) - Radians(Lon1)) * std::cos((lat1 + lat2) / 2);
  double y = lat2 - lat1;
  double d = (Km ? kEarthRadiusKm : kEarthRadiusMiles) * std::sqrt(x * x + y * y);
  // Scaling by 100 before nearbyint rounds to the hundredth, in the current rounding mode.
  return std::nearbyint(d * 100) / 100;
}

void GeoBounds(double& Lat, double& Lon, double& LatMin, double& LonMin, int Radius, bool Km) {
  double a = Radius / (Km ? kEarthRadiusKm : kEarthRadiusMiles);
  // As the latitude nears ±90° the cosine nears 0, so dLon grows without bound.
  double dLon = Degrees(a / std::cos(Radians(Lat)));
  LonMin = Lon - dLon;
  Lon = Lon + dLon;
  double dLat = Degrees(a);
  LatMin = Lat - dLat;
  Lat = Lat + dLat;
}
