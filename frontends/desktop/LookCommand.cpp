/*
 * Runs the `look` subcommand: turns the arguments into look::LookOptions, loads the content and
 * hands both, with a pixel probe, to look::Look, whose result becomes the report and the exit
 * status. Steps run from cheap to costly and the first failure returns, so a bad option is told
 * before content is loaded. Output paths are checked before a folder is made or a picture saved.
 * Errors in the arguments go through Usage and give 2; failures while running give 1.
 */
#include "frontends/desktop/LookCommand.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>  // the pictures' folder (error_code calls only)
#include <string>

#include "frontends/desktop/LookPixels.h"
#include "frontends/host/OutputFile.h"
#include "frontends/tools/explore/SavedValues.h"
#include "frontends/tools/look/Looker.h"
#include "platform/content/Content.h"
#include "platform/content/FileSource.h"
#include "platform/i18n/Strings.h"
#include "platform/log/Log.h"

namespace mw::desktop {

const char* const kLookUsage =
    "usage: meanwhile look [--content DIR] [--store FILE] [--level N]... [--budget SECONDS] [--json FILE] [--shots DIR]\n"
    "                      [--screen WxH] [--safe-top N] [--safe-bottom N] [--lang CODE]\n";

namespace {

// A phone of 19.5:9 (390 × 844 points, a notch and a home bar) at the
// layout's width: the shape most players hold.
constexpr float kPhoneWidth = 1080, kPhoneHeight = 2337, kPhoneTop = 130, kPhoneBottom = 94;
constexpr double kDefaultBudget = 600;

int Usage(const std::string& problem) {
    std::fprintf(stderr, "meanwhile look: %s\n%s", problem.c_str(), kLookUsage);
    return 2;
}

// The whole string has to be one number: `*end` refuses "12px", `!*s` the empty string, and
// isfinite the "inf" and "nan" that strtod accepts. errno is cleared first because strtod sets it
// only on a range error. Both bounds are allowed values, and `out` is left alone on failure.
bool Number(const char* s, double lo, double hi, double& out) {
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s, &end);
    if (errno || !*s || *end || !std::isfinite(v) || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at the first 'x', so "1080x23x4" fails because Number refuses "23x4". Fractions are cut:
// "1080.9x2337" gives 1080 by 2337. Neither `w` nor `h` is written unless both halves parse.
bool ParseScreen(const std::string& s, float& w, float& h) {
    const size_t x = s.find('x');
    double a = 0, b = 0;
    if (x == std::string::npos || !Number(s.substr(0, x).c_str(), 64, 8192, a) || !Number(s.substr(x + 1).c_str(), 64, 8192, b))
        return false;
    w = static_cast<float>(std::floor(a)), h = static_cast<float>(std::floor(b));
    return true;
}

}  // namespace

int LookCommand(int argc, char** argv) {
    std::string contentDir = "content", storePath, jsonPath, shots, language;
    look::LookOptions options;
    options.budgetSeconds = kDefaultBudget;
    options.screen = {kPhoneWidth, kPhoneHeight, kPhoneTop, kPhoneBottom, 0, 0};
    // Starts at 2, after the program and the subcommand. Each option takes one value, so the body
    // moves on by two arguments.
    for (int i = 2; i < argc; ++i) {
        const std::string a = argv[i];
        // The name is checked before the value, so a misspelt last option is reported as unknown
        // and not as lacking a value.
        if (a != "--content" && a != "--store" && a != "--level" && a != "--budget" && a != "--json" && a != "--shots" &&
            a != "--screen" && a != "--safe-top" && a != "--safe-bottom" && a != "--lang")
            return Usage("unknown option '" + a + "'");
        if (i + 1 >= argc) return Usage(a + " needs a value");
        const std::string v = argv[++i];
        double n = 0;
        if (a == "--content") contentDir = v;
        else if (a == "--store") storePath = v;
        else if (a == "--json") jsonPath = v;
        else if (a == "--shots") shots = v;
        else if (a == "--lang") language = v;
        else if (a == "--level") {
            // Comparing with floor refuses 1.5, and the upper bound keeps the cast to int in
            // range. Repeated levels add up, while for the other options the last one wins.
            if (!Number(v.c_str(), 0, 1000000, n) || n != std::floor(n))
                return Usage("--level takes a level number (0 for the first), not '" + v + "'");
            options.levels.push_back(static_cast<int>(n));
        } else if (a == "--budget") {
            if (!Number(v.c_str(), 0.001, 86400, n)) return Usage("--budget takes a number of seconds (above 0, up to 86400), not '" + v + "'");
            options.budgetSeconds = n;
        } else if (a == "--screen") {
            if (!ParseScreen(v, options.screen.width, options.screen.height))
                return Usage("--screen takes WIDTHxHEIGHT in pixels (64 to 8192 each), not '" + v + "'");
        } else {
            // Only --safe-top and --safe-bottom get here, since the name check above has turned
            // away the rest.
            if (!Number(v.c_str(), 0, 4096, n)) return Usage(a + " takes a number of pixels, not '" + v + "'");
            (a == "--safe-top" ? options.screen.top : options.screen.bottom) = static_cast<float>(n);
        }
    }
    {
        // The report never lands on what the run reads.
        const RunFiles files = ReportFiles(storePath, contentDir, jsonPath);
        // A Status tests true when it holds an error. A clash of paths is a fault in the arguments
        // (2), a folder problem a failure of the run (1).
        if (Status clash = CheckOutputs(files)) return Usage(clash->ToString());
        if (Status folder = CheckOutputFolders(files)) {
            std::fprintf(stderr, "meanwhile look: %s\n", folder->ToString().c_str());
            return 1;
        }
    }
    if (!storePath.empty()) {
        auto values = explore::ReadSavedValues(storePath);
        if (!values) return Usage(values.error().ToString());
        options.start = std::move(*values);
    }
    if (!shots.empty()) {
        // With an error_code the call reports failure instead of throwing, and a folder that
        // already exists is no error.
        std::error_code ec;
        std::filesystem::create_directories(shots, ec);
        if (ec) {
            std::fprintf(stderr, "meanwhile look: %s: cannot make the folder (%s)\n", shots.c_str(), ec.message().c_str());
            return 1;
        }
    }
    DiskFiles disk;
    auto content = Content::Load(disk, contentDir);
    if (!content) {
        std::fprintf(stderr, "meanwhile look: %s\n", content.error().ToString().c_str());
        return 1;
    }
    if (!language.empty()) {
        // qps, the pseudo-language, finds the text that will not fit once translated.
        if (Status s = Strings::CheckChoice(disk, contentDir, language)) return Usage("--lang: " + s->message);
        Strings::Get().AttachDisk(contentDir);
        if (Status s = Strings::Get().Use(language)) {
            std::fprintf(stderr, "meanwhile look: %s\n", s->ToString().c_str());
            return 1;
        }
    }
    PainterOptions painter;
    painter.contentDir = contentDir;
    // At 0.5 a 1080 × 2337 screen is measured on 540 × 1169 pixels, about a quarter of the work.
    auto pixels = LookPixels::Create(0.5f, painter);
    if (!pixels) {
        std::fprintf(stderr, "meanwhile look: %s\n", pixels.error().ToString().c_str());
        return 1;
    }
    // Stays empty without --shots. The lambda holds references to `shots` and `pixels`, which both
    // outlive the call to Look. A picture that cannot be saved is only printed and leaves the exit
    // status as it is.
    look::ShotFn shot;
    if (!shots.empty())
        shot = [&](const DrawList& list, const std::string& name) {
            const std::string path = (std::filesystem::path(shots) / (name + ".png")).string();
            if (Status s = (*pixels)->Save(list, path))
                std::fprintf(stderr, "meanwhile look: %s\n", s->ToString().c_str());
        };
    Log::SetQuiet(true);
    look::LookResult result = look::Look(**content, options, pixels->get(), shot);
    Log::SetQuiet(false);
    std::fputs(look::LookReportText(result).c_str(), stdout);
    if (!jsonPath.empty()) {
        // The text report is already on stdout by now, so a failed write loses only the JSON, yet
        // still makes the status 1.
        if (Status s = WriteOutputFile(jsonPath, look::LookReportJson(result), "the report")) {
            std::fprintf(stderr, "meanwhile look: %s\n", s->ToString().c_str());
            return 1;
        }
    }
    return result.Failed() ? 1 : 0;
}

}  // namespace mw::desktop
