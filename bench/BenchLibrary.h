#pragma once

#include "model/Records.h"

namespace halvo::bench {

// Shape of a generated library. The defaults give about 20 MB of JSON.
struct LibraryShape {
    int projects = 4;
    int shotsPerProject = 1500;
    int takesPerShot = 5;
    int strokeEvery = 10; // one shot in this many carries strokes
    int callSheets = 30;  // in total, spread over the projects
    int peoplePerSheet = 40;
    int fieldsPerSheet = 300;
};

// A large, valid library with realistic texts (Latin and Chinese), the same for the same shape.
Library largeLibrary(const LibraryShape &shape = {});

} // namespace halvo::bench
