#pragma once

namespace app {

// The whole program: parses the command line and runs what it asks for. Returns the
// process exit code (0 done, 1 failure, 2 bad command line).
int run(int argc, char** argv);

}  // namespace app
