#pragma once

namespace halvo::verify {

// The interface faces: each is among the program's font files, and the font database answers
// its PostScript name with that face. Registers nothing itself: start-up has done that.
struct FontVerification {
    static void run();
};

} // namespace halvo::verify
