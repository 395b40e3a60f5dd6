/*
 * Produces the alert text for a library error by visiting whichever of the three causes it holds.
 */
#include "app/model/LibraryError.h"

namespace glimplet {

QString LibraryError::message() const
{
    // There is one overload per variant alternative; std::visit fails to compile if an alternative
    // has none.
    struct Describe {
        QString operator()(const CaptureError& error) const { return error.message(); }
        QString operator()(const EditorProjectError& error) const { return error.message(); }
        // FileError holds its text as a field, while the other two build it with message().
        QString operator()(const FileError& error) const { return error.message; }
    };
    return std::visit(Describe {}, cause);
}

} // namespace glimplet
