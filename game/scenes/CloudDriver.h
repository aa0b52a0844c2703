// Driver commands of the cloud and accounts: the back end in use, the profile form, the app's
// pause, focus and quit, and the game-data string.
#pragma once

namespace engine {
class ScriptDriver;
}

// backend URL|embedded|off   talk to this back end from now on and log in again as at start
// backend wait               run frames until every back-end call has been answered
// form EMAIL PASSWORD USERNAME   type into the profile form ("" for an empty field)
// app pause|resume           the app goes to the background or comes back
// app focus on|off           the app gains or loses focus
// app quit                   the app quits: every component hears it, and the script ends
// gamedata load STRING       install a game-data string as a download would
// dump gamedata              {"gameData": the local game-data string}
void AddCloudDriverCommands(engine::ScriptDriver& driver);
