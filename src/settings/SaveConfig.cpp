#include "Brantel.h"

// The host writes its configuration; the game thread runs it so that a write
// never overlaps a console line.
void Brantel::saveConfig() {
	gameWrapper->Execute([this](GameWrapper*) { cvarManager->executeCommand("writeconfig", false); });
}
