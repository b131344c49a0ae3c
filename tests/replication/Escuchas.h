#pragma once
// Listeners for unreachable targets, on 127.0.0.1: a port where nothing listens (the connection
// is refused at once) and a listener that takes connections and never answers (only the
// connection time-out ends the wait). Plain sockets: the kernel completes the connections
// queued on a listening socket even though nobody accepts them.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

class EscuchaMuda {
public:
    EscuchaMuda() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in dir{};
        dir.sin_family = AF_INET;
        dir.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        dir.sin_port = 0;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&dir), sizeof dir) != 0 ||
            ::listen(fd_, 64) != 0)
            return;
        socklen_t largo = sizeof dir;
        if (::getsockname(fd_, reinterpret_cast<sockaddr*>(&dir), &largo) == 0)
            puerto_ = ntohs(dir.sin_port);
    }
    ~EscuchaMuda() {
        if (fd_ >= 0) ::close(fd_);
    }
    EscuchaMuda(const EscuchaMuda&) = delete;
    EscuchaMuda& operator=(const EscuchaMuda&) = delete;
    int puerto() const { return puerto_; }

private:
    int fd_ = -1;
    int puerto_ = 0;
};

// A port of 127.0.0.1 that was free a moment ago: connecting to it is refused.
inline int PuertoCerrado() {
    const EscuchaMuda momentanea;
    return momentanea.puerto();
}
