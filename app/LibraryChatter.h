#pragma once

namespace app {

// While it lives, whatever the system libraries print on stderr (ALSA, OpenAL, Mesa, the
// display libraries' complaints about the session) is held back; when it ends each line
// goes to the game's log at debug level instead, so that starting the game prints only
// the game's own lines. Keep it around library calls only: the game's own log lines
// written meanwhile would be demoted with the rest.
class LibraryChatter {
  public:
    LibraryChatter();
    ~LibraryChatter();
    LibraryChatter(const LibraryChatter&) = delete;
    LibraryChatter& operator=(const LibraryChatter&) = delete;

  private:
    int savedStderr_ = -1;
    int capture_ = -1;
};

}  // namespace app
