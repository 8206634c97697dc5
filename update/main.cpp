// Trevlin: installs the updated game program over the installed game.
#include <cstdlib>

#include "platform/backend.h"
#include "update/update_main.h"

int main() {
    InstallBackend(CreateDesktopBackend());
    // The C generator is seeded once as in every program of the family; the
    // tool itself draws no random numbers.
    std::srand(58931);
    return trevlin::RunUpdate();
}
