#pragma once

#include "documents/PdfCanvas.h"

#include <array>

typedef struct _FcConfig FcConfig;
typedef struct _PangoFontMap PangoFontMap;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;
typedef struct _PangoFontDescription PangoFontDescription;

namespace halvo::pdf {

struct Typesetter::Private {
    FcConfig *config = nullptr;
    PangoFontMap *fontMap = nullptr;
    PangoContext *context = nullptr;
    mutable std::array<PangoFontDescription *, 6> descriptions{};

    ~Private();
    PangoFontDescription *description(Font font) const;
    PangoLayout *layout(std::string_view text, Font font) const; // caller owns
    // Takes ownership of the layout and measures its first line.
    TextLine measured(PangoLayout *layout, std::string text, Font font) const;
};

} // namespace halvo::pdf
