#pragma once

// --prepara: the start-up up to the login, without windows: the configuration file found or written, a missing
// archive created at the very first start. The messages the start-up would have shown are written on standard
// error, and each question is answered with its first button, which for the start-up's questions is "No".
// Standard output says where the configuration, the archive and the data folder are. Returns the exit status:
// 0 when the configuration and the archive are there and no message was needed, else 1.
int PreparaSenzaFinestre();
