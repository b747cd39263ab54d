#pragma once

// The Access edition (year) this launcher program serves. Every launcher program links its own
// definition (BuildEdition.cpp compiled with the year), so one launcher library serves all six.
int BuildEdition();
