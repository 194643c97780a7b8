/*
 * Raises change notices, running the canvas hook before the OnChange listeners.
 */
#include "win/graphics/graphics_object.h"

void TGraphicsObject::Changed() {
  if (FCanvasHook) FCanvasHook();
  base::Fire(OnChange, this);
}
