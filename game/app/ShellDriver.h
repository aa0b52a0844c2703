// Driver commands of the app shell: choosing a language, and the sounds played, as lines.
#pragma once

namespace engine {
class ScriptDriver;
}

// `language NAME` chooses a language as its button in the language menu would (the current
// language's button refuses). With no mixer installed (a headless run) a silent mixer is
// installed for as long as the driver lives, and every sound it plays is printed as
// `sound: NAME`, in order with the `log:` lines.
void AddShellDriverCommands(engine::ScriptDriver& driver);
