#pragma once
// The polygons of the triangle, rhomb and cross cells of a range map. A cell big enough for it is
// first made Offset smaller, its left (top) edge moving by Offset as well.
#include <vector>

#include "base/component.h"
#include "base/graphics/types.h"

using TPoints = std::vector<TPoint>;

struct TRange {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

enum TShapeType { stTriangle0, stTriangle1, stTriangle2, stTriangle3, stRhomb, stCross };

class TShapePoints : public base::TPersistent {
public:
  TShapePoints();

  int Offset = 2;
  TPoints Points;
  TRange Range;

  TShapeType ShapeType() const { return FShapeType; }
  // Stores the type and rebuilds Points from Range.
  void SetShapeType(TShapeType Value);
  virtual void Update(TShapeType AShapeType);

private:
  TShapeType FShapeType = stTriangle0;
};
