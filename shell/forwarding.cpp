/*
 * Opens no socket: listening and both sends return false at once, whatever name or timeout is
 * given.
 */
#include "forwarding.h"

namespace fundo {

ForwardingServer::ForwardingServer(QObject* parent) : QObject(parent) {}
bool ForwardingServer::Listen(const QString&) { return false; }
bool SendOpenFile(const QString&, const QString&, int) { return false; }
bool SendRaise(const QString&, int) { return false; }

}  // namespace fundo
