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
        <source>Number 0 in &apos;P&apos; mode.
Operation 0 in &apos;A&apos; mode</source>
        <translation>Число 0 в режиме &apos;P&apos;.
Операция 0 в режиме &apos;A&apos;</translation>
    </message>
    <message>
        <source>Number 1 in &apos;P&apos; mode.
Operation 1 in &apos;A&apos; mode (+)</source>
        <translation>Число 1 в режиме &apos;P&apos;.
Операция 1 в режиме &apos;A&apos; (+)</translation>
    </message>
    <message>
        <source>Number 2 in &apos;P&apos; mode.
Operation 2 in &apos;A&apos; mode (*)</source>
        <translation>Число 2 в режиме &apos;P&apos;.
Операция 2 в режиме &apos;A&apos; (*)</translation>
    </message>
    <message>
        <source>Number 3 in &apos;P&apos; mode.
Operation 3 in &apos;A&apos; mode (^)</source>
        <translation>Число 3 в режиме &apos;P&apos;.
Операция 3 в режиме &apos;A&apos; (^)</translation>
    </message>
    <message>
        <source>Number 4 in &apos;P&apos; mode.
Operation 4 in &apos;A&apos; mode</source>
        <translation>Число 4 в режиме &apos;P&apos;.
Операция 4 в режиме &apos;A&apos;</translation>
    </message>
    <message>
        <source>Number 5 in &apos;P&apos; mode.
Operation 5 in &apos;A&apos; mode</source>
        <translation>Число 5 в режиме &apos;P&apos;.
Операция 5 в режиме &apos;A&apos;</translation>
    </message>
    <message>
        <source>Number 6 in &apos;P&apos; mode.
Operation 6 in &apos;A&apos; mode</source>
        <translation>Число 6 в режиме &apos;P&apos;.
Операция 6 в режиме &apos;A&apos;</translation>
    </message>
    <message>
        <source>Number 7 in &apos;P&apos; mode.
Operation 7 in &apos;A&apos; mode</source>
        <translation>Число 7 в режиме &apos;P&apos;.
Операция 7 в режиме &apos;A&apos;</translation>
    </message>
    <message>
        <source>Number 8 in &apos;P&apos; mode.
Operation 8 in &apos;A&apos; mode</source>
        <translation>Число 8 в режиме &apos;P&apos;.
Операция 8 в режиме &apos;A&apos;</translation>
    </message>
    <message>
        <source>Number 9 in &apos;P&apos; mode.
Operation 9 in &apos;A&apos; mode</source>
        <translation>Число 9 в режиме &apos;P&apos;.
Операция 9 в режиме &apos;A&apos;</translation>
    </message>
    <message>
        <source>Point</source>
        <translation>Точка</translation>
    </message>
    <message>
        <source>O/1 operation</source>
        <translation>Операция o/1</translation>
    </message>
    <message>
        <source>Reset</source>
        <translation>Сброс</translation>
    </message>
    <message>
        <source>Remove last symbol</source>
        <translation>Удалить последний символ</translation>
    </message>
    <message>
        <source>Backspace</source>
        <translation>Забой</translation>
    </message>
    <message>
        <source>Left inverse operation.
Use combination oX then 1/x for left inverse operation on (0.5, 1].
On display 0/1</source>
        <translation>Левая обратная операция.
Для левой обратной операции на (0.5, 1] нажмите oX, затем 1/x.
На экране 0/1</translation>
    </message>
    <message>
        <source>Left inverse</source>
        <translation>Левая обратная операция</translation>
    </message>
    <message>
        <source>1/x
Inverse number in &apos;P&apos; mode.
Right inverse operation in &apos;A&apos; mode</source>
        <translation>1/x
Обратное число в режиме &apos;P&apos;.
Правая обратная операция в режиме &apos;A&apos;</translation>
    </message>
    <message>
        <source>Inverse</source>
        <translation>Обратное значение</translation>
    </message>
    <message>
        <source>Minus</source>
        <translation>Минус</translation>
    </message>
    <message>
        <source>Switch between number mode (P) and operation mode (A)</source>
        <translation>Переключение между режимом числа (P) и режимом операции (A)</translation>
    </message>
    <message>
        <source>Switch between number and operation</source>
        <translation>Переключение между числом и операцией</translation>
    </message>
    <message>
        <source>Equality by number (P) and operation (A)</source>
        <translation>Равенство по числу (P) и операции (A)</translation>
    </message>
    <message>
        <source>Equals</source>
        <translation>Равно</translation>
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
</TS>
