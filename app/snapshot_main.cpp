// Opens the viewer's window with the demo recording, fits the axes, and writes a picture of it:
// what ./scripts/run shows where there is no display to look at.
#include "TApplication.h"
#include "Guarded.h"
#include "TForm1.h"

#include <QScreen>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s picture.png\n", argv[0]);
        return 2;
    }
    TApplication app(argc, argv);
    SetUpApplication(app);
    TForm1 form;
    form.show();
    int rc = 1;
    QTimer::singleShot(300, &form, [&] {
        Guarded([&] {
            form.Button1Click();
            form.Button3Click(); // fit the axes to the curves, as a user would
        });
        QTimer::singleShot(500, &form, [&] {
            QPixmap shot = form.screen() ? form.screen()->grabWindow(form.winId()) : QPixmap();
            if (shot.isNull())
                shot = form.grab();
            rc = shot.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
            app.quit();
        });
    });
    app.exec();
    return rc;
}
