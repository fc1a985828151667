#pragma once

#include <iosfwd>
#include <string>

namespace app {

// `jugglestage siteswap PATTERN`: the analysis of a siteswap as one JSON line, for jugglers
// who want the tool on its own. A pattern that is not valid prints its one-line error (as
// JSON on stdout and as a plain line on stderr) and exits 2.
class SiteswapCommand {
  public:
    static int run(const std::string& pattern, std::ostream& out, std::ostream& err);
    // The analysis as the command prints it (no line end).
    static std::string analysisJson(const std::string& pattern);
};

}  // namespace app
