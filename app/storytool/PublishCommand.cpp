// storytool publish FOLDER RULES OUT [VERSION]: writes the remote asset catalogue of a
// built content folder (see engine/assets/CataloguePublisher.h and KeyRules.h).
#include "app/storytool/Commands.h"
#include "engine/assets/CataloguePublisher.h"
#include "engine/core/Log.h"

namespace storytool {

int Publish(const Args& args) {
    // The publisher reports through the log; here that is the command's own output.
    engine::SetConsoleLogging(true);
    return engine::RunPublish(args);
}

}  // namespace storytool
