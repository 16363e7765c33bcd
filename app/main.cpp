/*
 * Sets up the runtime directory and the application, publishes the main window through Form1, and
 * runs the event loop.
 */
#include "RuntimeDir.h"
#include "TApplication.h"
#include "TForm1.h"

extern TForm1 *Form1;

int main(int argc, char **argv)
{
    ProvideRuntimeDir();
    TApplication app(argc, argv);
    SetUpApplication(app);
    TForm1 form;
    Form1 = &form;
    form.show();
    return app.exec();
}
