#pragma once

// Where no session gave this process a runtime folder (root in a container or
// a service, say), names the private one Qt would fall back to, made as Qt
// makes it, so that Qt does not warn about the missing setting on every start.
// Leaves the setting alone where it is set, or where that folder is not ours.
// Call before the application object is made.
void ProvideRuntimeDir();
