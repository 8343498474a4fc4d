// A shared library that is no plug-in: it lacks the names the host looks up.
// A copy of the host library would serve too, but loaded beside the host it
// puts the game and Bullet in the process twice.
extern "C" int brantel_not_a_plugin() { return 0; }
