#pragma once

// Shared text placement of the flowing documents (production documents, shot list).

#include "documents/PdfCanvas.h"

#include <map>
#include <utility>

namespace halvo::pdf {

// Baseline offsets below a line's top. Every line of a font gets the ascent of a line holding
// both Latin and Chinese letters (or its own, when taller), so lines of either script, or both,
// are evenly spaced instead of each sitting on its own fonts' ascent.
class LineAscents {
public:
    explicit LineAscents(const Typesetter &typesetter) : typesetter(typesetter) { }
    double of(const TextLine &line);

private:
    const Typesetter &typesetter;
    std::map<std::pair<int, double>, double> cache;
};

} // namespace halvo::pdf
