// kit_assets.cpp -- the kit's check and archive, in memory, for the capture.
#include "capture/kit_assets.h"
#include "assets/attached.h"
#include "kit/check.h"
#include "shell/printable.h"
#include <cstdio>

int use_kit_assets(const std::string& folder, bool quiet)
{
    const KitReport report = check_kit_folder(folder);
    for (const KitProblem& p : report.problems)
        if (!p.warning || !quiet)
            std::fprintf(stderr, "%s\n", printable(p.line).c_str());
    if (report.errors) {
        std::fprintf(stderr, "copperline-capture: %d problem%s in %s; nothing captured\n", report.errors,
                     report.errors > 1 ? "s" : "", printable(folder).c_str());
        return 0;
    }
    // The same bytes build writes after the engine, read back as the intro reads its own.
    static AttachedArchive archive;   // the capture's assets until it exits
    std::vector<unsigned char> payload = attached_archive_bytes(report.assets);
    payload.resize(payload.size() - attached_trailer_bytes);
    if (const char* fault = parse_attached_payload(std::move(payload), archive)) {
        std::fprintf(stderr, "copperline-capture: the archive of %s: %s\n", printable(folder).c_str(), fault);
        return 0;
    }
    use_attached_archive(archive);
    return 1;
}
