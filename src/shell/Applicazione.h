#pragma once

// What every run of the program needs before its first window, tests included: the resources, the Italian
// number and date conventions whatever the system locale, and the message dialog as the default error display.
void InizializzaApplicazione();
