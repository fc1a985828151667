#!/usr/bin/env bash
# What the per-library include roots cannot refuse: a relative include that climbs out of its
# folder, and a platform header (Bullet, SDL, GL, OpenAL) outside the files that wrap it.
# Prints every offending line and fails if there is one.
set -uo pipefail
cd "${1:-$(dirname "$0")/../..}"

status=0
offend() { # pattern, folders, message
  local hits
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "$1" $2 2>/dev/null)
  if [ -n "$hits" ]; then
    printf '%s\n%s\n' "$3:" "$hits"
    status=1
  fi
}

offend '^\s*#\s*include\s*"\.\./' "engine src scene app" "include climbs out of its folder"
offend '^\s*#\s*include\s*"(app|scene)/' "engine src" "include of a higher layer"
offend '^\s*#\s*include\s*"app/' "scene" "include of a higher layer"
# The siteswap notation serves the command line, the screens and the autoplayer alike: it
# knows nothing of the engine, the scene or the game's components.
offend '^\s*#\s*include\s*"(engine|game|simulation|presentation)/' "src/siteswap" \
  "the siteswap module includes the engine or a component"
offend '^\s*#\s*include\s*"(game|simulation|siteswap|tricks|storage|input|editor|balance|customization|audience|localization|presentation|services)/' \
  "engine" "engine includes the game"
offend '^\s*#\s*include\s*<(SDL|GL/|epoxy|AL/|ft2build|freetype)' "engine src scene" \
  "window, GL, sound or font header below the app"
bullet=$(grep -rlE '^\s*#\s*include\s*<(bullet/|bt[A-Z])' engine src scene app 2>/dev/null | grep -vE 'Internal\.(h|cpp)$')
if [ -n "$bullet" ]; then
  printf '%s\n%s\n' "Bullet header outside a *Internal file:" "$bullet"
  status=1
fi
exit $status
