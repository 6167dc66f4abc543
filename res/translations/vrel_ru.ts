<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>About Vrel</source>
        <translation>О программе Vrel</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
</context>
<context>
    <name>CCalcDlg</name>
    <message>
        <source>Tarvenic</source>
        <translation>Tarvenic</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>Expression</source>
        <translation>Выражение</translation>
    </message>
    <message>
        <source>Formula</source>
        <translation>Формула</translation>
    </message>
    <message>
        <source>AC</source>
        <translation>AC</translation>
    </message>
    <message>
        <source>=</source>
        <translation>=</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>1</source>
        <translation>1</translation>
    </message>
    <message>
        <source>2</source>
        <translation>2</translation>
    </message>
    <message>
        <source>3</source>
        <translation>3</translation>
    </message>
    <message>
        <source>4</source>
        <translation>4</translation>
    </message>
    <message>
        <source>5</source>
        <translation>5</translation>
    </message>
    <message>
        <source>6</source>
        <translation>6</translation>
    </message>
    <message>
        <source>7</source>
        <translation>7</translation>
    </message>
    <message>
        <source>8</source>
        <translation>8</translation>
    </message>
    <message>
        <source>9</source>
        <translation>9</translation>
    </message>
    <message>
        <source>P
A</source>
        <translation>P
A</translation>
    </message>
    <message>
        <source>—</source>
        <translation>—</translation>
    </message>
    <message>
        <source>1 / X</source>
        <translation>1 / X</translation>
    </message>
    <message>
        <source>oX</source>
        <translation>oX</translation>
    </message>
    <message>
        <source>o/1</source>
        <translation>o/1</translation>
    </message>
    <message>
        <source>BkSp</source>
        <translation>BkSp</translation>
    </message>
    <message>
        <source>.</source>
        <translation>.</translation>
    </message>
    <message>
        <source>&amp;File</source>
        <translation>&amp;Файл</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>&amp;Правка</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>&amp;Вид</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>&amp;Справка</translation>
    </message>
    <message>
        <source>&amp;Annotation</source>
        <translation>&amp;Аннотация</translation>
    </message>
    <message>
        <source>&amp;Show algotrithms</source>
        <translation>&amp;Показать алгоритмы</translation>
    </message>
    <message>
        <source>&amp;Change interface</source>
        <translation>&amp;Сменить интерфейс</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>&amp;О программе</translation>
    </message>
</context>
<context>
    <name>HistoryStore</name>
    <message>
        <source>too many set-aside history files</source>
        <translation>отложенных файлов истории слишком много</translation>
    </message>
    <message>
        <source>its lock file %1 cannot be created</source>
        <translation>не удаётся создать файл блокировки %1</translation>
    </message>
    <message>
        <source>another program keeps it locked (%1)</source>
        <translation>файл заблокирован другой программой (%1)</translation>
    </message>
    <message>
        <source>The history cannot be saved in %1: %2. The calculator goes on; new lines stay in the window only.</source>
        <translation>Историю не удаётся сохранить в %1: %2. Калькулятор продолжает работу; новые строки остаются только в окне.</translation>
    </message>
    <message>
        <source>The history in %1 cannot be used: %2. The calculator goes on without it.</source>
        <translation>Историю в %1 нельзя использовать: %2. Калькулятор продолжает работу без неё.</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>это папка</translation>
    </message>
    <message>
        <source>it is not a regular file</source>
        <translation>это не обычный файл</translation>
    </message>
    <message>
        <source>%1 It was moved to %2 and a new history begins.</source>
        <translation>%1 Он перемещён в %2, и начата новая история.</translation>
    </message>
    <message>
        <source>%1 It could not be moved aside (%2), so the history will not be saved.</source>
        <translation>%1 Его не удалось отложить в сторону (%2), поэтому история не будет сохраняться.</translation>
    </message>
    <message>
        <source>The history file %1 was written by a newer version.</source>
        <translation>Файл истории %1 записан более новой версией.</translation>
    </message>
    <message>
        <source>The file %1 is not a history file.</source>
        <translation>Файл %1 не является файлом истории.</translation>
    </message>
    <message>
        <source>The history file %1 has a damaged line.</source>
        <translation>Файл истории %1 содержит повреждённую строку.</translation>
    </message>
    <message>
        <source>The last line of the history was incomplete (the calculator may have stopped while writing it) and was left out.</source>
        <translation>Последняя строка истории была неполной (возможно, калькулятор остановился во время её записи) и пропущена.</translation>
    </message>
    <message>
        <source>The history could not be shortened: %1.</source>
        <translation>Историю не удалось сократить: %1.</translation>
    </message>
    <message>
        <source>there is no folder for it</source>
        <translation>для неё нет папки</translation>
    </message>
    <message>
        <source>the file there is not a history</source>
        <translation>лежащий там файл не является историей</translation>
    </message>
    <message>
        <source>the folder %1 cannot be created</source>
        <translation>не удаётся создать папку %1</translation>
    </message>
    <message>
        <source>the line cannot be written in the history&apos;s format</source>
        <translation>строку нельзя записать в формате истории</translation>
    </message>
    <message>
        <source>the file there is not a history (%1)</source>
        <translation>лежащий там файл не является историей (%1)</translation>
    </message>
    <message>
        <source>The file %1 is not a history file. It was moved to %2 and a new history begins.</source>
        <translation>Файл %1 не является файлом истории. Он перемещён в %2, и начата новая история.</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
</context>
<context>
    <name>Keys</name>
    <message>
        <source>Backspace</source>
        <translation>Забой</translation>
    </message>
    <message>
        <source>Left inverse</source>
        <translation>Левая обратная операция</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>Обратное значение</translation>
    </message>
    <message>
        <source>Switch between number and operation</source>
        <translation>Переключение между числом и операцией</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>Равно</translation>
    </message>
    <message>
        <source>Operation %1 is %2.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source> or </source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Keyboard: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digit %1: a digit of the number in number mode (P), of the operation in operation mode (A).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left half: digit %1 of a number. Right half: digit %1 of an operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Digit %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>addition</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>multiplication</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the power</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>the tower</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Decimal point</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left half: the point of a number. Right half: of an operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The left inverse of a rank from 0.5 up to (not including) 1, shown on the display as o/1.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left inverse in the o/1 form</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear the expression (the history stays).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Clear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Remove the last character; a prefix goes with its term.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left inverse: puts o in front of the term (again: takes it away). For a rank from 0.5 up to 1, oX then 1/X gives the o/1 form.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reciprocal of the number in number mode (P), right inverse of the operation in operation mode (A).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reciprocal of a number, right inverse of an operation.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change the sign of the term being typed.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Change sign</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Switch between number mode (P) and operation mode (A).</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Work out the number result and the operation result.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
<context>
    <name>SettingsGuard</name>
    <message>
        <source>The settings file %1 cannot be read. The default settings are used, the file is left as it is, and changed settings are kept until the program ends.</source>
        <translation>Файл настроек %1 не удаётся прочитать. Действуют настройки по умолчанию, файл оставлен как есть, а изменённые настройки действуют до завершения программы.</translation>
    </message>
    <message>
        <source>The settings file %1 is a link to nothing. The default settings are used, and changed settings are kept until the program ends.</source>
        <translation>Файл настроек %1 — ссылка в никуда. Действуют настройки по умолчанию, а изменённые настройки действуют до завершения программы.</translation>
    </message>
    <message>
        <source>The settings file %1 is not a file. The default settings are used, and changed settings are kept until the program ends.</source>
        <translation>Файл настроек %1 не является файлом. Действуют настройки по умолчанию, а изменённые настройки действуют до завершения программы.</translation>
    </message>
    <message>
        <source>The settings file %1 is larger than 64 KB. The default settings are used, the file is left as it is, and changed settings are kept until the program ends.</source>
        <translation>Файл настроек %1 больше 64 КБ. Действуют настройки по умолчанию, файл оставлен как есть, а изменённые настройки действуют до завершения программы.</translation>
    </message>
    <message>
        <source>The settings cannot be saved in %1. Changed settings are kept until the program ends.</source>
        <translation>Настройки не удаётся сохранить в %1. Изменённые настройки действуют до завершения программы.</translation>
    </message>
</context>
<context>
    <name>vrel::CCalcDlg</name>
    <message>
        <source>&amp;Language</source>
        <translation>&amp;Язык</translation>
    </message>
    <message>
        <source>&amp;System</source>
        <translation>&amp;Как в системе</translation>
    </message>
    <message>
        <source>&amp;Save history as...</source>
        <translation>&amp;Сохранить историю как...</translation>
    </message>
    <message>
        <source>C&amp;lear history...</source>
        <translation>&amp;Очистить историю...</translation>
    </message>
    <message>
        <source>&amp;Keep history between sessions</source>
        <translation>&amp;Хранить историю между сеансами</translation>
    </message>
    <message>
        <source>Save History</source>
        <translation>Сохранение истории</translation>
    </message>
    <message>
        <source>Plain text (*.txt)</source>
        <translation>Простой текст (*.txt)</translation>
    </message>
    <message>
        <source>Web page with colours and sizes (*.html *.htm)</source>
        <translation>Веб-страница с цветами и размерами (*.html *.htm)</translation>
    </message>
    <message>
        <source>history</source>
        <translation>история</translation>
    </message>
    <message>
        <source>The history could not be saved in %1: %2.</source>
        <translation>Не удалось сохранить историю в %1: %2.</translation>
    </message>
    <message>
        <source>The history was saved in %1.</source>
        <translation>История сохранена в %1.</translation>
    </message>
    <message>
        <source>Clear the whole history, in the window and the one kept between sessions? This cannot be undone.</source>
        <translation>Очистить всю историю — и в окне, и хранимую между сеансами? Это нельзя отменить.</translation>
    </message>
    <message>
        <source>Clear the whole history? This cannot be undone.</source>
        <translation>Очистить всю историю? Это нельзя отменить.</translation>
    </message>
    <message>
        <source>Clear History</source>
        <translation>Очистка истории</translation>
    </message>
    <message>
        <source>The history is kept between sessions from the next line on.</source>
        <translation>История хранится между сеансами, начиная со следующей строки.</translation>
    </message>
    <message>
        <source>The history is no longer kept between sessions.</source>
        <translation>История больше не хранится между сеансами.</translation>
    </message>
    <message>
        <source>The history is no longer kept between sessions; the kept history was deleted.</source>
        <translation>История больше не хранится между сеансами; сохранённая история удалена.</translation>
    </message>
    <message>
        <source>The history is no longer kept between sessions, but the kept history in %1 could not be deleted: %2.</source>
        <translation>История больше не хранится между сеансами, но сохранённую историю в %1 не удалось удалить: %2.</translation>
    </message>
</context>
<context>
    <name>vrel::HelpWindow</name>
    <message>
        <source>Back</source>
        <translation>Назад</translation>
    </message>
    <message>
        <source>Back (Alt+Left)</source>
        <translation>Назад (Alt+Left)</translation>
    </message>
    <message>
        <source>Forward</source>
        <translation>Вперёд</translation>
    </message>
    <message>
        <source>Forward (Alt+Right)</source>
        <translation>Вперёд (Alt+Right)</translation>
    </message>
    <message>
        <source>Home</source>
        <translation>В начало</translation>
    </message>
    <message>
        <source>Back to the top of the page</source>
        <translation>К началу страницы</translation>
    </message>
    <message>
        <source>Find</source>
        <translation>Найти</translation>
    </message>
    <message>
        <source>Find on the page (Ctrl+F)</source>
        <translation>Найти на странице (Ctrl+F)</translation>
    </message>
    <message>
        <source>Find next</source>
        <translation>Найти следующее</translation>
    </message>
    <message>
        <source>Find previous</source>
        <translation>Найти предыдущее</translation>
    </message>
    <message>
        <source>Larger</source>
        <translation>Крупнее</translation>
    </message>
    <message>
        <source>Larger text (Ctrl++)</source>
        <translation>Увеличить текст (Ctrl++)</translation>
    </message>
    <message>
        <source>Smaller</source>
        <translation>Мельче</translation>
    </message>
    <message>
        <source>Smaller text (Ctrl+-)</source>
        <translation>Уменьшить текст (Ctrl+-)</translation>
    </message>
    <message>
        <source>Normal size</source>
        <translation>Обычный размер</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>&amp;Find:</source>
        <translation>&amp;Найти:</translation>
    </message>
    <message>
        <source>Text to find</source>
        <translation>Текст для поиска</translation>
    </message>
    <message>
        <source>Previous match (Shift+F3)</source>
        <translation>Предыдущее совпадение (Shift+F3)</translation>
    </message>
    <message>
        <source>Next match (F3)</source>
        <translation>Следующее совпадение (F3)</translation>
    </message>
    <message>
        <source>Close the find bar (Escape)</source>
        <translation>Закрыть панель поиска (Escape)</translation>
    </message>
    <message>
        <source>Not found</source>
        <translation>Не найдено</translation>
    </message>
    <message>
        <source>Vrel Help</source>
        <translation>Справка Vrel</translation>
    </message>
    <message>
        <source>%1 - Vrel Help</source>
        <translation>%1 - Справка Vrel</translation>
    </message>
</context>
<context>
    <name>vrel::RankPlotWindow</name>
    <message>
        <source>+ (1)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>x (2)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>^ (3)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>tower (4)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>no value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Value</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Reason</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank plot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Logarithmic values</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P2 of the active curve: type another and press Enter</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Keep curve</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>C&amp;lear</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export &amp;PNG...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export &amp;CSV...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;From rank</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;to</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>P&amp;2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Readout</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>&amp;Plot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>T&amp;able</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Rank plot: %1</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Working out the samples...</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Cancelled: the plot shows the samples before.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>The first rank must be below the last.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>rank r</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>value y</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Highlighted sample</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>No curve yet.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Left and Right move along the samples.</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>r = %1    y = %2 [%1] %3 = %4</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>r = %1    no value: %2</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the plot</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Export the samples</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation type="unfinished"></translation>
    </message>
    <message>
        <source>Could not write %1.</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
