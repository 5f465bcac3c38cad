#include "Bench.h"
#include "BenchLibrary.h"

#include "model/Codec.h"

#include <simdjson.h>

namespace {

using namespace halvo;

int codecBench(const std::vector<std::string> &)
{
    const Library library = bench::largeLibrary();
    try {
        library.validate();
    } catch (const std::exception &e) {
        std::fprintf(stderr, "codec: the generated library is not valid: %s\n", e.what());
        return 1;
    }
    const std::string json = Codec::encode(library);
    if (!(Codec::decode<Library>(json) == library)) {
        std::fprintf(stderr, "codec: the library does not round-trip\n");
        return 1;
    }
    std::printf("library JSON: %.1f MB\n", double(json.size()) / 1e6);
    const int runs = 7;

    Library decoded;
    std::string encoded;
    double decode = std::numeric_limits<double>::infinity();
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        Library fresh = Codec::decode<Library>(json);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        decode = std::min(decode, elapsed.count());
        decoded = std::move(fresh);
    }
    const double encode = bench::bestOf(runs, [&] { encoded = Codec::encode(decoded); });
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    std::string minified;
    const double parse = bench::bestOf(runs, [&] {
        if (parser.parse(json.data(), json.size()).get(root))
            std::abort();
    });
    const double minify = bench::bestOf(runs, [&] { minified = simdjson::minify(root); });
    std::printf("minified by simdjson: %.1f MB\n", double(minified.size()) / 1e6);
    bench::report("Codec decode (best)", decode);
    bench::report("Codec encode (best)", encode);
    bench::report("simdjson parse (best)", parse);
    bench::report("simdjson minify (best)", minify);

    // The decoded library is freed after the clock stops: releasing memory is not coding.
    const bench::Paired paired = bench::interleaved(
        runs,
        [&] {
            Library fresh;
            return bench::timed([&] {
                fresh = Codec::decode<Library>(json);
                encoded = Codec::encode(fresh);
            });
        },
        [&] {
            return bench::timed([&] {
                if (parser.parse(json.data(), json.size()).get(root))
                    std::abort();
                minified = simdjson::minify(root);
            });
        });
    if (encoded != json) {
        std::fprintf(stderr, "codec: re-encoded bytes differ\n");
        return 1;
    }
    bench::reportPaired("Codec decode + encode", "simdjson parse + minify", "codec_ratio", paired);
    return 0;
}

HALVO_BENCH("codec", codecBench);

} // namespace
