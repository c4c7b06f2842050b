#include "app/Application.h"
#include "app/MainForm.h"
#include "app/SizePass.h"
#include "kit/MessageDlgQt.h"
#include "kit/Style.h"

int main(int argc, char** argv) {
  // Qt reads its own options (-platform, ...); the program itself takes no arguments.
  lx::TlxApplication application(argc, argv);
  lx::TlxStyle::Install();
  lx::TlxMessageDlgQt::Register();
  int exitCode = 0;
  {
    lx::TForm_Main form;
    form.show();
    exitCode = lx::TlxApplication::exec();
  }
  // A size pass may still be measuring a large profile; the process ends after it stops.
  lx::TlxSizePass::WaitForAll();
  return exitCode;
}
