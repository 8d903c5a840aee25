* Golden sample: every kind of line the formatter and the lexer meet
$INCLUDE BP EQUATES
      PROGRAM GOLDEN
      OPEN 'CUSTOMERS' TO F.CUST ELSE STOP 201, "CUSTOMERS"
MAIN:
      SELECT F.CUST ; * every customer
      LOOP
         READNEXT ID ELSE EXIT
         READU REC FROM F.CUST, ID LOCKED
            CRT \locked\ : ID
         END ELSE REC = ''
         BEGIN CASE
            CASE REC<1> = 'A' ; GOSUB 100
            CASE 1
               FOR I = 1 TO DCOUNT(REC<4>, @VM)
                  IF REC<4,I> # '' THEN TOTAL += REC<5,I>
               NEXT I
         END CASE
         WRITE REC ON F.CUST, ID ON ERROR
            CRT 'Failed'
         END
      REPEAT
      REM finished
      STOP
100     X = OCONV(DATE(), 'D4/') ; RETURN
LONGLABEL99:  CRT "THEN"
! the end
