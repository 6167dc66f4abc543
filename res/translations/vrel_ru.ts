<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ru_RU">
<context>
    <name>AboutDialog</name>
    <message>
        <source>About Vrel</source>
        <translation>О программе Vrel</translation>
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
        <source>The last line of the history was incomplete (the calculator may have stopped while writing it) and was left out.</source>
        <translation>Последняя строка истории была неполной (возможно, калькулятор остановился во время её записи) и пропущена.</translation>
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
    <message>
        <source>The history file could not be copied aside (%1) and is left as it is.</source>
        <translation>Файл истории не удалось скопировать в сторону (%1), и он оставлен как есть.</translation>
    </message>
    <message>
        <source>The older lines of the history could not be moved to %1 (%2); the file keeps them for now.</source>
        <translation>Старые строки истории не удалось перенести в %1 (%2); пока они остаются в файле.</translation>
    </message>
    <message>
        <source>The history file could not be rewritten: %1.</source>
        <translation>Файл истории не удалось перезаписать: %1.</translation>
    </message>
    <message>
        <source>The kept history passed its limit of %L1 lines; its %L2 older lines were moved to %3.</source>
        <translation>Сохраняемая история превысила предел в %L1 строк; её старые строки (%L2) перенесены в %3.</translation>
    </message>
    <message>
        <source>These archives could not be read: %1.</source>
        <translation>Эти архивы не удалось прочитать: %1.</translation>
    </message>
    <message>
        <source>This line cannot be kept between sessions (it is too long or holds what the history file cannot); it stays in the window only. Later lines are kept as before.</source>
        <translation>Эту строку нельзя сохранить между сеансами (она слишком длинная или содержит то, что файл истории не может хранить); она остаётся только в окне. Следующие строки сохраняются как прежде.</translation>
    </message>
    <message numerus="yes">
        <source>%n damaged line(s) of the history were skipped.</source>
        <translation>
            <numerusform>Пропущена %n повреждённая строка истории.</numerusform>
            <numerusform>Пропущены %n повреждённые строки истории.</numerusform>
            <numerusform>Пропущено %n повреждённых строк истории.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n damaged line(s) of the history were skipped; the original file was copied to %1.</source>
        <translation>
            <numerusform>Пропущена %n повреждённая строка истории; исходный файл скопирован в %1.</numerusform>
            <numerusform>Пропущены %n повреждённые строки истории; исходный файл скопирован в %1.</numerusform>
            <numerusform>Пропущено %n повреждённых строк истории; исходный файл скопирован в %1.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>%n damaged line(s) of the archives were skipped.</source>
        <translation>
            <numerusform>Пропущена %n повреждённая строка архивов.</numerusform>
            <numerusform>Пропущены %n повреждённые строки архивов.</numerusform>
            <numerusform>Пропущено %n повреждённых строк архивов.</numerusform>
        </translation>
    </message>
    <message>
        <source>The history of an older version could not be copied aside (%1).</source>
        <translation>Историю прежней версии не удалось сохранить отдельно (%1).</translation>
    </message>
    <message>
        <source>The history of an older version could not be rewritten: %1.</source>
        <translation>Историю прежней версии не удалось перезаписать: %1.</translation>
    </message>
    <message>
        <source>The history was written by an older version: it was converted, and the old file kept as %1.</source>
        <translation>История была записана прежней версией: она преобразована, а старый файл сохранён как %1.</translation>
    </message>
    <message numerus="yes">
        <source>%n line(s) of the older history could not be read; they are still in the old file.</source>
        <translation>
            <numerusform>%n строку прежней истории не удалось прочитать; она осталась в старом файле.</numerusform>
            <numerusform>%n строки прежней истории не удалось прочитать; они остались в старом файле.</numerusform>
            <numerusform>%n строк прежней истории не удалось прочитать; они остались в старом файле.</numerusform>
        </translation>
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
        <translation>Операция %1 — %2.</translation>
    </message>
    <message>
        <source> or </source>
        <translation> или </translation>
    </message>
    <message>
        <source>Keyboard: %1</source>
        <translation>Клавиатура: %1</translation>
    </message>
    <message>
        <source>Digit %1: a digit of the number in number mode (P), of the operation in operation mode (A).</source>
        <translation>Цифра %1: цифра числа в режиме чисел (P), операции в режиме операций (A).</translation>
    </message>
    <message>
        <source>Left half: digit %1 of a number. Right half: digit %1 of an operation.</source>
        <translation>Левая половина: цифра %1 числа. Правая половина: цифра %1 операции.</translation>
    </message>
    <message>
        <source>Digit %1</source>
        <translation>Цифра %1</translation>
    </message>
    <message>
        <source>addition</source>
        <translation>сложение</translation>
    </message>
    <message>
        <source>multiplication</source>
        <translation>умножение</translation>
    </message>
    <message>
        <source>the power</source>
        <translation>степень</translation>
    </message>
    <message>
        <source>the tower</source>
        <translation>башня степеней</translation>
    </message>
    <message>
        <source>Decimal point</source>
        <translation>Десятичная точка</translation>
    </message>
    <message>
        <source>Left half: the point of a number. Right half: of an operation.</source>
        <translation>Левая половина: точка числа. Правая половина: точка операции.</translation>
    </message>
    <message>
        <source>The left inverse of a rank from 0.5 up to (not including) 1, shown on the display as o/1.</source>
        <translation>Левая обратная операция ранга от 0,5 до 1 (не включая 1), на экране показана как o/1.</translation>
    </message>
    <message>
        <source>Left inverse in the o/1 form</source>
        <translation>Левая обратная в форме o/1</translation>
    </message>
    <message>
        <source>Clear the expression (the history stays).</source>
        <translation>Очистить выражение (история остаётся).</translation>
    </message>
    <message>
        <source>Clear</source>
        <translation>Очистить</translation>
    </message>
    <message>
        <source>Remove the last character; a prefix goes with its term.</source>
        <translation>Удалить последний знак; приставка удаляется вместе со своим членом.</translation>
    </message>
    <message>
        <source>Reciprocal of the number in number mode (P), right inverse of the operation in operation mode (A).</source>
        <translation>Обратное число в режиме чисел (P), правая обратная операция в режиме операций (A).</translation>
    </message>
    <message>
        <source>Reciprocal of a number, right inverse of an operation.</source>
        <translation>Обратное число, правая обратная операция.</translation>
    </message>
    <message>
        <source>Change the sign of the term being typed.</source>
        <translation>Сменить знак набираемого члена.</translation>
    </message>
    <message>
        <source>Change sign</source>
        <translation>Сменить знак</translation>
    </message>
    <message>
        <source>Switch between number mode (P) and operation mode (A).</source>
        <translation>Переключить режим чисел (P) и режим операций (A).</translation>
    </message>
    <message>
        <source>Work out the number result and the operation result.</source>
        <translation>Вычислить результат-число и результат-операцию.</translation>
    </message>
    <message>
        <source>Left inverse: puts o in front of the term (again: takes it away). For a rank from 0.5 up to (not including) 1, oX then 1/X gives the o/1 form.</source>
        <translation>Левая обратная: ставит o перед членом (повторное нажатие убирает её). Для ранга от 0,5 до 1 (не включая 1) oX, затем 1/X дают форму o/1.</translation>
    </message>
</context>
<context>
    <name>MainWindow</name>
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
        <source>&amp;Change interface</source>
        <translation>Сменить &amp;интерфейс</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>&amp;Выход</translation>
    </message>
    <message>
        <source>&amp;Show algorithms</source>
        <translation>&amp;Показать алгоритмы</translation>
    </message>
    <message>
        <source>&amp;About Vrel</source>
        <translation>&amp;О программе Vrel</translation>
    </message>
    <message>
        <source>A&amp;nnotation</source>
        <translation>&amp;Аннотация</translation>
    </message>
    <message>
        <source>Switches the keypad between the classic keys and the split keys (a number half and an operation half); checked: the split keys</source>
        <translation>Переключает клавиши между классическими и разделёнными (половина для числа и половина для операции); отмечено: разделённые клавиши</translation>
    </message>
</context>
<context>
    <name>Pictures</name>
    <message>
        <source>Operations 4 and 1/4: P1 [1/4] P2 is the logarithm to the base P2 of the logarithm to the base P2 of P1, plus 1, the inverse of the iterated power.</source>
        <translation>Операции 4 и 1/4: P1 [1/4] P2 — логарифм по основанию P2 от логарифма P1 по основанию P2 плюс 1, обращение башни степеней.</translation>
    </message>
    <message>
        <source>Operations 3 and 1/3: P1 [1/3] P2 is the logarithm of P1 to the base P2.</source>
        <translation>Операции 3 и 1/3: P1 [1/3] P2 — логарифм P1 по основанию P2.</translation>
    </message>
    <message>
        <source>A rank from 0.5 up to (not including) 1, written 1/(1.beta): the sum P1 + P2 with the weight 1 - 0.beta plus the quotient P1 / P2 with the weight 0.beta.</source>
        <translation>Ранг от 0,5 до 1 (не включая 1), записанный как 1/(1,бета): сумма P1 + P2 с весом 1 - 0,бета плюс частное P1 / P2 с весом 0,бета.</translation>
    </message>
    <message>
        <source>Operations 2 and 0.5: P1 [0.5] P2 is the division P1 / P2.</source>
        <translation>Операции 2 и 0,5: P1 [0,5] P2 — деление P1 / P2.</translation>
    </message>
    <message>
        <source>Operation 0: the result is 0.</source>
        <translation>Операция 0: результат равен 0.</translation>
    </message>
    <message>
        <source>A rank 1.gamma from 1 to 2: the sum P1 + P2 with the weight 1 - 0.gamma plus the product P1 * P2 with the weight 0.gamma.</source>
        <translation>Ранг 1,гамма от 1 до 2: сумма P1 + P2 с весом 1 - 0,гамма плюс произведение P1 * P2 с весом 0,гамма.</translation>
    </message>
    <message>
        <source>Full counting, both operations 1 (addition): the number result is P1 + P2, the operation result A [Q] A with Q [2] 2 equal to it.</source>
        <translation>Полный счёт, обе операции 1 (сложение): результат-число P1 + P2, результат-операция A [Q] A, где Q [2] 2 равно этому числу.</translation>
    </message>
    <message>
        <source>A rank 2.gamma from 2 to 3: the product P1 * P2 and the power P1 to the P2 mixed as a geometric mean with the weight 0.gamma.</source>
        <translation>Ранг 2,гамма от 2 до 3: среднее геометрическое произведения P1 * P2 и степени P1 в степени P2 с весом 0,гамма.</translation>
    </message>
    <message>
        <source>Full counting, both operations 2 (multiplication): the number result is P1 * P2, the operation result A [Q] A with Q [3] 2 equal to it.</source>
        <translation>Полный счёт, обе операции 2 (умножение): результат-число P1 * P2, результат-операция A [Q] A, где Q [3] 2 равно этому числу.</translation>
    </message>
    <message>
        <source>A rank 3.gamma from 3 to 4: the power P1 [3] P2 taken the part 0.gamma of the way to the tower P1 [4] P2.</source>
        <translation>Ранг 3,гамма от 3 до 4: степень P1 [3] P2, продвинутая на долю 0,гамма пути к башне P1 [4] P2.</translation>
    </message>
    <message>
        <source>Full counting, both operations 3 (the power): the number result is P1 to the P2, the operation result A [Q] A with Q [4] 2 equal to it.</source>
        <translation>Полный счёт, обе операции 3 (степень): результат-число P1 в степени P2, результат-операция A [Q] A, где Q [4] 2 равно этому числу.</translation>
    </message>
    <message>
        <source>Full counting, both operations 4 (the tower): the number result is the tower of P1 of height P2, the operation result A [Q] A with Q [5] 2 equal to it.</source>
        <translation>Полный счёт, обе операции 4 (башня): результат-число — башня из P1 высотой P2, результат-операция A [Q] A, где Q [5] 2 равно этому числу.</translation>
    </message>
    <message>
        <source>The o/1 form of a rank from 0.5 up to (not including) 1: the two solutions of a quadratic equation.</source>
        <translation>Форма o/1 ранга от 0,5 до 1 (не включая 1): два решения квадратного уравнения.</translation>
    </message>
    <message>
        <source>Full counting, both operations A, 1 or more: the number result is P1 [A] P2, the operation result A [Q] A with Q [A+1] 2 equal to it.</source>
        <translation>Полный счёт, обе операции A не меньше 1: результат-число P1 [A] P2, результат-операция A [Q] A, где Q [A+1] 2 равно этому числу.</translation>
    </message>
    <message>
        <source>A rank A.gamma above 2: P1 [A] P2 taken the part 0.gamma of the way to P1 [A+1] P2.</source>
        <translation>Ранг A,гамма выше 2: P1 [A] P2, продвинутое на долю 0,гамма пути к P1 [A+1] P2.</translation>
    </message>
    <message>
        <source>A whole rank A of 2 or more: P1 repeated P2 times with the rank below, A - 1.</source>
        <translation>Целый ранг A не меньше 2: P1, повторённое P2 раз с рангом на единицу ниже, A - 1.</translation>
    </message>
    <message>
        <source>The left inverse of rank 1/4: P1 [o1/4] P2 is the tower P2 [4] P1.</source>
        <translation>Левая обратная ранга 1/4: P1 [o1/4] P2 — башня P2 [4] P1.</translation>
    </message>
    <message>
        <source>The left inverse of rank 1/3: P1 [o1/3] P2 is the power P2 to the P1.</source>
        <translation>Левая обратная ранга 1/3: P1 [o1/3] P2 — степень P2 в степени P1.</translation>
    </message>
    <message>
        <source>The left inverse of a rank from 0.5 up to (not including) 1: the number P1 for which P1 with that rank and P2 gives P3.</source>
        <translation>Левая обратная ранга от 0,5 до 1 (не включая 1): число P1, которое с этим рангом и P2 даёт P3.</translation>
    </message>
    <message>
        <source>The left inverse of rank 0.5: P1 [o0.5] P2 is the product P2 * P1.</source>
        <translation>Левая обратная ранга 0,5: P1 [o0,5] P2 — произведение P2 * P1.</translation>
    </message>
    <message>
        <source>The left inverse of a rank 1.gamma from 1 to 2: the number X for which X [1.gamma] P2 gives P1.</source>
        <translation>Левая обратная ранга 1,гамма от 1 до 2: число X, для которого X [1,гамма] P2 даёт P1.</translation>
    </message>
    <message>
        <source>The left inverse of rank 1: P1 [o1] P2 is the difference P1 - P2.</source>
        <translation>Левая обратная ранга 1: P1 [o1] P2 — разность P1 - P2.</translation>
    </message>
    <message>
        <source>The left inverse of a rank 2.gamma from 2 to 3: the number X for which X [2.gamma] P2 gives P1.</source>
        <translation>Левая обратная ранга 2,гамма от 2 до 3: число X, для которого X [2,гамма] P2 даёт P1.</translation>
    </message>
    <message>
        <source>The left inverse of rank 2: P1 [o2] P2 is the quotient P1 / P2.</source>
        <translation>Левая обратная ранга 2: P1 [o2] P2 — частное P1 / P2.</translation>
    </message>
    <message>
        <source>The left inverse of rank 3: P1 [o3] P2 is the root of P1 of degree P2.</source>
        <translation>Левая обратная ранга 3: P1 [o3] P2 — корень степени P2 из P1.</translation>
    </message>
    <message>
        <source>Both numbers and both operations equal: the number result is P [A] P, the operation result A [P] A.</source>
        <translation>Равны оба числа и обе операции: результат-число P [A] P, результат-операция A [P] A.</translation>
    </message>
    <message>
        <source>Full counting, both numbers P, 1 or more: the operation result is A1 [P] A2, the number result P [Q] P with Q [P+1] 2 equal to it.</source>
        <translation>Полный счёт, оба числа P не меньше 1: результат-операция A1 [P] A2, результат-число P [Q] P, где Q [P+1] 2 равно этой операции.</translation>
    </message>
    <message>
        <source>No rule gave a result: both results are unknown.</source>
        <translation>Ни одно правило не дало результата: оба результата неизвестны.</translation>
    </message>
    <message>
        <source>Both numbers and both operations equal, operation 4 (the tower): the number result is P [4] P, the operation result A [P] A.</source>
        <translation>Равны оба числа и обе операции, операция 4 (башня): результат-число P [4] P, результат-операция A [P] A.</translation>
    </message>
    <message>
        <source>Both numbers and both operations equal, operation 1 (addition): the number result is P + P, the operation result A [P] A.</source>
        <translation>Равны оба числа и обе операции, операция 1 (сложение): результат-число P + P, результат-операция A [P] A.</translation>
    </message>
    <message>
        <source>Both numbers and both operations equal, operation 2 (multiplication): the number result is P * P, the operation result A [P] A.</source>
        <translation>Равны оба числа и обе операции, операция 2 (умножение): результат-число P * P, результат-операция A [P] A.</translation>
    </message>
    <message>
        <source>Both numbers and both operations equal, operation 3 (the power): the number result is P to the P, the operation result A [P] A.</source>
        <translation>Равны оба числа и обе операции, операция 3 (степень): результат-число P в степени P, результат-операция A [P] A.</translation>
    </message>
    <message>
        <source>Summary of the rules. Extension algorithms: a three-term expression with a modifier on its middle term is worked out as four terms with the modifier on the fourth. Full counting: equal operations give a number and an operation, equal numbers an operation and a number.</source>
        <translation>Сводка правил. Алгоритмы расширения: выражение из трёх членов с модификатором на среднем члене вычисляется как выражение из четырёх членов с модификатором на четвёртом. Полный счёт: равные операции дают число и операцию, равные числа — операцию и число.</translation>
    </message>
    <message>
        <source>A rank 4.gamma from 4 to 5: the tower P1 [4] P2 taken the part 0.gamma of the way to P1 [5] P2.</source>
        <translation>Ранг 4,гамма от 4 до 5: башня P1 [4] P2, продвинутая на долю 0,гамма пути к P1 [5] P2.</translation>
    </message>
    <message>
        <source>The left inverse of rank 4, the super-root: P1 [o4] P2 is the X of at least 1 with X [4] P2 = P1, for P1 and P2 of at least 1.</source>
        <translation>Левая обратная ранга 4, суперкорень: P1 [o4] P2 есть X не меньше 1, при котором X [4] P2 = P1, для P1 и P2 не меньше 1.</translation>
    </message>
</context>
<context>
    <name>Settings</name>
    <message>
        <source>The settings file %1 holds values that cannot be used (%2); their defaults are used instead.</source>
        <translation>Файл настроек %1 содержит значения, которые нельзя использовать (%2); вместо них взяты значения по умолчанию.</translation>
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
    <message>
        <source>The settings file %1 is a link that leads back to itself. The default settings are used, and changed settings are kept until the program ends.</source>
        <translation>Файл настроек %1 — ссылка, ведущая сама на себя. Используются настройки по умолчанию, а изменённые настройки действуют до конца работы программы.</translation>
    </message>
    <message>
        <source>The settings file %1 holds lines that saving settings drops (comments or keys outside a section); a copy of it was kept as %2.</source>
        <translation>В файле настроек %1 есть строки, которые пропадают при сохранении настроек (комментарии или ключи вне раздела); его копия сохранена как %2.</translation>
    </message>
    <message>
        <source>The settings file %1 holds lines that saving settings would drop (comments or keys outside a section), and no copy of it could be kept, so it is left as it is; changed settings are kept until the program ends.</source>
        <translation>В файле настроек %1 есть строки, которые пропали бы при сохранении настроек (комментарии или ключи вне раздела), а его копию сохранить не удалось, поэтому файл оставлен как есть; изменённые настройки действуют до конца работы программы.</translation>
    </message>
</context>
<context>
    <name>vrel::AboutDialog</name>
    <message>
        <source>Vrel icon</source>
        <translation>Значок Vrel</translation>
    </message>
    <message>
        <source>Version %1</source>
        <translation>Версия %1</translation>
    </message>
    <message>
        <source>A calculator for operations of real rank: addition, multiplication, the power and every rank between and beyond them, with their inverses.</source>
        <translation>Калькулятор операций вещественного ранга: сложение, умножение, степень и все ранги между ними и выше, вместе с обратными операциями.</translation>
    </message>
    <message>
        <source>Licence: GNU General Public License, version 3 or later (GPL-3.0-or-later).</source>
        <translation>Лицензия: GNU General Public License версии 3 или более поздней (GPL-3.0-or-later).</translation>
    </message>
    <message>
        <source>You may use, share and change Vrel under its terms; it comes with no warranty. The full text is in /usr/share/common-licenses/GPL-3 or in the LICENSE file that comes with the sources.</source>
        <translation>На её условиях Vrel можно использовать, распространять и изменять; программа поставляется без каких-либо гарантий. Полный текст лицензии — в /usr/share/common-licenses/GPL-3 или в файле LICENSE вместе с исходными текстами.</translation>
    </message>
</context>
<context>
    <name>vrel::HelpController</name>
    <message>
        <source>Vrel &amp;Help</source>
        <translation>&amp;Справка Vrel</translation>
    </message>
    <message>
        <source>Expression line</source>
        <translation>Строка выражения</translation>
    </message>
    <message>
        <source>The expression being typed, in the readable notation: operations in square brackets, the results after &quot;=&quot;.</source>
        <translation>Набираемое выражение в читаемой записи: операции в квадратных скобках, результаты после «=».</translation>
    </message>
    <message>
        <source>History</source>
        <translation>История</translation>
    </message>
    <message>
        <source>Finished expressions with their results, one per line, in the readable notation.</source>
        <translation>Вычисленные выражения с результатами, по одному в строке, в читаемой записи.</translation>
    </message>
    <message>
        <source>Summary of the rules</source>
        <translation>Сводка правил</translation>
    </message>
    <message>
        <source>Formula picture</source>
        <translation>Рисунок формулы</translation>
    </message>
    <message>
        <source>No formula yet: the rule that gave a result appears after &quot;=&quot;.</source>
        <translation>Формулы пока нет: правило, давшее результат, появится после «=».</translation>
    </message>
    <message>
        <source>Type 2 ^ 3 or 2 [3.5] 4, then =</source>
        <translation>Наберите 2 ^ 3 или 2 [3,5] 4, затем =</translation>
    </message>
    <message>
        <source>How?</source>
        <translation>Как?</translation>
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
    <name>vrel::LanguageController</name>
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
    <name>vrel::MainWindow</name>
    <message numerus="yes">
        <source>An expression has three or four terms; this one has %n term.</source>
        <translation>
            <numerusform>В выражении три или четыре члена; в этом — %n член.</numerusform>
            <numerusform>В выражении три или четыре члена; в этом — %n члена.</numerusform>
            <numerusform>В выражении три или четыре члена; в этом — %n членов.</numerusform>
        </translation>
    </message>
    <message numerus="yes">
        <source>An expression has three or four terms; this one has %n terms.</source>
        <translation>
            <numerusform>В выражении три или четыре члена; в этом — %n член.</numerusform>
            <numerusform>В выражении три или четыре члена; в этом — %n члена.</numerusform>
            <numerusform>В выражении три или четыре члена; в этом — %n членов.</numerusform>
        </translation>
    </message>
    <message>
        <source>There is no result to copy yet.</source>
        <translation>Пока нет результата, который можно скопировать.</translation>
    </message>
    <message>
        <source>Cannot paste: %1</source>
        <translation>Нельзя вставить: %1</translation>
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
    <message>
        <source>&amp;Copy</source>
        <translation>&amp;Копировать</translation>
    </message>
    <message>
        <source>Copy &amp;History</source>
        <translation>Копировать &amp;историю</translation>
    </message>
    <message>
        <source>Copy &amp;Result</source>
        <translation>Копировать &amp;результат</translation>
    </message>
    <message>
        <source>&amp;Paste</source>
        <translation>&amp;Вставить</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>Отмена</translation>
    </message>
    <message>
        <source>Progress of the evaluation</source>
        <translation>Ход вычисления</translation>
    </message>
    <message>
        <source>Save history with its &amp;archives as...</source>
        <translation>Сохранить историю с &amp;архивами как...</translation>
    </message>
    <message>
        <source>%1 was not found</source>
        <translation>%1 не найден</translation>
    </message>
    <message>
        <source>Expression: %1</source>
        <translation>Выражение: %1</translation>
    </message>
    <message>
        <source>Cancelled</source>
        <translation>Отменено</translation>
    </message>
    <message>
        <source>View &gt; &quot;Numbers beyond 1.8e308&quot; computes with larger numbers.</source>
        <translation>Вид &gt; «Числа больше 1,8e308» считает с большими числами.</translation>
    </message>
    <message>
        <source>&quot;?&quot; in the result: %1</source>
        <translation>«?» в результате: %1</translation>
    </message>
</context>
<context>
    <name>vrel::NumberOptions</name>
    <message>
        <source>&amp;Digits</source>
        <translation>&amp;Цифры</translation>
    </message>
    <message>
        <source>&amp;Full precision</source>
        <translation>&amp;Полная точность</translation>
    </message>
    <message>
        <source>&amp;6 significant digits</source>
        <translation>&amp;6 значащих цифр</translation>
    </message>
    <message>
        <source>Numbers &amp;beyond 1.8e308</source>
        <translation>&amp;Числа больше 1,8e308</translation>
    </message>
    <message>
        <source>Numbers beyond 1.8e308</source>
        <translation>Числа больше 1,8e308</translation>
    </message>
    <message>
        <source>Operations in brac&amp;kets</source>
        <translation>Операции в &amp;скобках</translation>
    </message>
    <message>
        <source>&quot;=&quot; computes past the largest double, up to about 10^^9e15. View &gt; Numbers beyond 1.8e308 turns it off.</source>
        <translation>«=» считает дальше наибольшего числа двойной точности, примерно до 10^^9e15. Выключается в меню Вид &gt; Числа больше 1,8e308.</translation>
    </message>
</context>
<context>
    <name>vrel::PlotController</name>
    <message>
        <source>&amp;Rank Plot...</source>
        <translation>&amp;График по рангу...</translation>
    </message>
    <message>
        <source>Type two numbers first, for example 2 [3] 4: the plot shows 2 [r] 4.</source>
        <translation>Сначала наберите два числа, например 2 [3] 4: график покажет 2 [r] 4.</translation>
    </message>
    <message>
        <source>The rank plot cannot be opened: %1.</source>
        <translation>График рангов не открывается: %1.</translation>
    </message>
</context>
<context>
    <name>vrel::RankPlotWindow</name>
    <message>
        <source>+ (1)</source>
        <translation>+ (1)</translation>
    </message>
    <message>
        <source>x (2)</source>
        <translation>x (2)</translation>
    </message>
    <message>
        <source>^ (3)</source>
        <translation>^ (3)</translation>
    </message>
    <message>
        <source>tower (4)</source>
        <translation>башня (4)</translation>
    </message>
    <message>
        <source>no value</source>
        <translation>нет значения</translation>
    </message>
    <message>
        <source>Curve</source>
        <translation>Кривая</translation>
    </message>
    <message>
        <source>Rank</source>
        <translation>Ранг</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>Значение</translation>
    </message>
    <message>
        <source>Reason</source>
        <translation>Причина</translation>
    </message>
    <message>
        <source>Rank plot</source>
        <translation>График по рангу</translation>
    </message>
    <message>
        <source>&amp;Logarithmic values</source>
        <translation>&amp;Логарифмическая шкала</translation>
    </message>
    <message>
        <source>P2 of the active curve: type another and press Enter</source>
        <translation>P2 текущей кривой: введите другое и нажмите Enter</translation>
    </message>
    <message>
        <source>&amp;Keep curve</source>
        <translation>Оставить &amp;кривую</translation>
    </message>
    <message>
        <source>Export &amp;CSV...</source>
        <translation>Сохранить &amp;CSV...</translation>
    </message>
    <message>
        <source>&amp;From rank</source>
        <translation>&amp;От ранга</translation>
    </message>
    <message>
        <source>&amp;to</source>
        <translation>&amp;до</translation>
    </message>
    <message>
        <source>&amp;Samples</source>
        <translation>&amp;Точек</translation>
    </message>
    <message>
        <source>P&amp;2</source>
        <translation>P&amp;2</translation>
    </message>
    <message>
        <source>Readout</source>
        <translation>Отсчёт</translation>
    </message>
    <message>
        <source>Samples</source>
        <translation>Точки</translation>
    </message>
    <message>
        <source>&amp;Plot</source>
        <translation>&amp;График</translation>
    </message>
    <message>
        <source>T&amp;able</source>
        <translation>Т&amp;аблица</translation>
    </message>
    <message>
        <source>Rank plot: %1</source>
        <translation>График по рангу: %1</translation>
    </message>
    <message>
        <source>The first rank must be below the last.</source>
        <translation>Первый ранг должен быть меньше последнего.</translation>
    </message>
    <message>
        <source>rank r</source>
        <translation>ранг r</translation>
    </message>
    <message>
        <source>value y</source>
        <translation>значение y</translation>
    </message>
    <message>
        <source>Highlighted sample</source>
        <translation>Выделенная точка</translation>
    </message>
    <message>
        <source>No curve yet.</source>
        <translation>Кривой пока нет.</translation>
    </message>
    <message>
        <source>Left and Right move along the samples.</source>
        <translation>Стрелки влево и вправо переходят по точкам.</translation>
    </message>
    <message>
        <source>r = %1    y = %2 [%1] %3 = %4</source>
        <translation>r = %1    y = %2 [%1] %3 = %4</translation>
    </message>
    <message>
        <source>r = %1    no value: %2</source>
        <translation>r = %1    нет значения: %2</translation>
    </message>
    <message>
        <source>Export the plot</source>
        <translation>Сохранить график</translation>
    </message>
    <message>
        <source>Export the samples</source>
        <translation>Сохранить точки</translation>
    </message>
    <message>
        <source>PNG pictures (*.png)</source>
        <translation>Рисунки PNG (*.png)</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>Файлы CSV (*.csv)</translation>
    </message>
    <message>
        <source>Could not write %1.</source>
        <translation>Не удалось записать %1.</translation>
    </message>
    <message>
        <source>The range and the whole ranks inside it need more than %L1 samples.</source>
        <translation>Диапазону вместе с целыми рангами внутри него нужно больше %L1 точек.</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>Закрыть</translation>
    </message>
    <message>
        <source>The samples could not be worked out: %1</source>
        <translation>Не удалось вычислить точки: %1</translation>
    </message>
    <message>
        <source>Computing... %L1 of %L2 samples</source>
        <translation>Вычисление... готово %L1 из %L2</translation>
    </message>
    <message>
        <source>Every value is beyond the largest number</source>
        <translation>Все значения больше наибольшего числа</translation>
    </message>
    <message>
        <source>Every value needs more steps than the calculator allows</source>
        <translation>Каждому значению нужно больше шагов, чем допускает калькулятор</translation>
    </message>
    <message>
        <source>The operation is not defined here</source>
        <translation>Операция здесь не определена</translation>
    </message>
    <message>
        <source>No rank of this range has a value:</source>
        <translation>Ни при одном ранге диапазона нет значения:</translation>
    </message>
    <message>
        <source>%L1 beyond the largest number</source>
        <translation>больше наибольшего числа: %L1</translation>
    </message>
    <message>
        <source>%L1 need too many steps</source>
        <translation>нужно слишком много шагов: %L1</translation>
    </message>
    <message>
        <source>%L1 not defined</source>
        <translation>не определено: %L1</translation>
    </message>
    <message>
        <source>Every value is too small for a number</source>
        <translation>Все значения слишком малы для числа</translation>
    </message>
    <message>
        <source>%L1 too small for a number</source>
        <translation>слишком малы для числа: %L1</translation>
    </message>
    <message>
        <source>The tower scale draws values above zero only</source>
        <translation>Шкала башен рисует только значения больше нуля</translation>
    </message>
    <message>
        <source>P1 of the active curve: type another and press Enter</source>
        <translation>P1 текущей кривой: введите другое и нажмите Enter</translation>
    </message>
    <message>
        <source>Clea&amp;r</source>
        <translation>О&amp;чистить</translation>
    </message>
    <message>
        <source>Export P&amp;NG...</source>
        <translation>Сохранить &amp;PNG...</translation>
    </message>
    <message>
        <source>P&amp;1</source>
        <translation>P&amp;1</translation>
    </message>
    <message>
        <source>Type a number in %1 to draw its curve.</source>
        <translation>Введите число в поле %1, чтобы построить кривую.</translation>
    </message>
    <message>
        <source>Beyond rank %1 the values pass 1.8e308: View &gt; Numbers beyond 1.8e308</source>
        <translation>После ранга %1 значения больше 1,8e308: Вид &gt; Числа больше 1,8e308</translation>
    </message>
</context>
<context>
    <name>vrel::WarningBar</name>
    <message>
        <source>Warning</source>
        <translation>Предупреждение</translation>
    </message>
    <message>
        <source>Dismiss</source>
        <translation>Закрыть</translation>
    </message>
</context>
<context>
    <name>vrel::WindowLook</name>
    <message>
        <source>Zoom &amp;In</source>
        <translation>&amp;Крупнее</translation>
    </message>
    <message>
        <source>&amp;Formula Box</source>
        <translation>Поле &amp;формулы</translation>
    </message>
    <message>
        <source>Zoom &amp;Out</source>
        <translation>&amp;Мельче</translation>
    </message>
    <message>
        <source>&amp;Normal Size</source>
        <translation>&amp;Обычный размер</translation>
    </message>
</context>
</TS>
