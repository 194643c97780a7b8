#pragma once
// Distances and bounding boxes on the earth's surface (equirectangular approximation; good to a
// fraction of a percent over the few dozen miles the station and zone searches use).

constexpr double kEarthRadiusKm = 6371.0;
constexpr double kEarthRadiusMiles = 3959.0;

// Distance between two points in kilometres (Km) or statute miles, rounded to the hundredth
// (halves to even).
double GeoDistance(bool Km, double Lat1, double Lon1, double Lat2, double Lon2);

// The box of a radius around the centre (Lat, Lon): LatMin and LonMin receive the minima, Lat and
// Lon are replaced by the maxima. The longitude span widens towards the poles; nothing is clamped.
void GeoBounds(double& Lat, double& Lon, double& LatMin, double& LonMin, int Radius, bool Km);
