#pragma once
// The drivesim program as a child process serving TCP on a port it picks, as a demo or a
// benchmark starts it; the first line it prints names the port.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace drivesimtest {

class DrivesimProcess {
  public:
    // Starts `program` with "--tcp 0" and `arguments`.
    DrivesimProcess(const char* program, const std::vector<std::string>& arguments) {
        int out[2];
        if (pipe(out) != 0)
            return;
        pid_ = fork();
        if (pid_ == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            std::vector<const char*> argv = {"drivesim", "--tcp", "0"};
            for (const std::string& a : arguments)
                argv.push_back(a.c_str());
            argv.push_back(nullptr);
            execv(program, const_cast<char* const*>(argv.data()));
            _exit(127);
        }
        close(out[1]);
        output_ = fdopen(out[0], "r");
        char line[256] = {};
        if (pid_ > 0 && std::fgets(line, sizeof line, output_)) {
            firstLine_ = line;
            std::sscanf(line, "drivesim: serving TCP on 127.0.0.1 port %d", &port_);
        }
    }
    ~DrivesimProcess() { Terminate(); }
    DrivesimProcess(const DrivesimProcess&) = delete;
    DrivesimProcess& operator=(const DrivesimProcess&) = delete;

    // The port it serves; 0 when it did not start.
    int Port() const { return port_; }
    const std::string& FirstLine() const { return firstLine_; }

    // Ends the program with SIGTERM; returns its wait status.
    int Terminate() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, &status_, 0);
            pid_ = -1;
        }
        if (output_) {
            std::fclose(output_);
            output_ = nullptr;
        }
        return status_;
    }

  private:
    pid_t pid_ = -1;
    FILE* output_ = nullptr;
    int port_ = 0;
    int status_ = -1;
    std::string firstLine_;
};

}  // namespace drivesimtest
