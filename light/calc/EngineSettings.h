#pragma once

// The engine-wide values that the meshes of a light setup are cut by and
// that the sun is placed by: the two lengths of the last setup, the angle a
// panel's division tries first, and the site. The interface sets them from
// the host's settings and from each setup; the floors below it read them.
struct CLightEngineSettings {
  CLightEngineSettings();

  double patchSize = 0.0;       // mm, the grid cell of face cutting
  float uniformSpacing = 0.0f;  // mm, the edge length above which faces are cut
  double latitude = 0.0;        // degrees north
  double longitude = 0.0;       // degrees east
  double timeZone = 0.0;        // hours ahead of GMT
  double meshAngle = 0.0;       // degrees
};

CLightEngineSettings& LightEngineSettings();
