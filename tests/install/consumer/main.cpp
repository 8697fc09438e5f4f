// Starts the library, reads a string from its own resources and prints it as host text.
#include <qx.h>

#include <cstdio>

class ConsumerApp : public Application {
 public:
  int Main() override {
    String aText{ResId(1)};
    std::fputs((StringToHostText(aText) + "\n").c_str(), stdout);
    return aText.Len() == 5 ? 0 : 1;
  }
};

int main(int argc, char** argv) { return QXMain<ConsumerApp>(argc, argv); }
