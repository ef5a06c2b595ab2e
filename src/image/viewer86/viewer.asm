; The fixed part of every document image, 0100h-1767h of the program's one segment: the entry
; stub, the viewer's 8086 code in its five regions, and the fixed data between them at the
; offsets that the code uses directly. The build takes the code regions, the entry stub and the
; CommandTable from the assembled file; the data is assembled here too so that the code is
; checked against the very layout it runs in.
;
; Runs on any PC: 8086 instructions only, one segment for code, data and stack (CS = DS = ES =
; SS = the PSP segment, as DOS starts the program).

        cpu 8086
        bits 16
        org 0100h

Origin:

; Asserts that the next byte is the field at the given in-segment offset.
%macro field_at 1
%%here:
%if (%%here - Origin) <> (%1 - 0100h)
%error field misplaced: expected at %1
%endif
%endmacro

; Pads a code region up to the offset that ends it; fails, naming the region, when the code does
; not fit.
%macro end_region 2
%%here:
%if (%%here - Origin) > (%1 - 0100h)
%error viewer code overflows region %2 (ends before %1)
%endif
        times (%1 - 0100h) - (%%here - Origin) db 0
%endmacro

%include "layout.inc"

; ---------------------------------------------------------------------------------------------
        field_at 0100h                  ; the entry stub
        mov sp, StackTop
        call StartUp
        mov ax, 4C00h
        int 21h
        int 20h
        end_region 010Eh, EntryStub

        field_at 010Eh                  ; the banner block; the image builder writes its own
        db "This program shows a document. Enter its name at the DOS prompt.", 13, 10
        times 0292h - ($ - Origin + 0100h) db ' '
        field_at 0292h
        db 1Ah
ContinueMessage:
        db 13, 10, "Press any key to continue.......$"
VideoModeMessage:
        field_at 02B6h
        db 07h, "Wrong video mode, cannot display text", 13, 10, "$"
        field_at VideoSegment
        dw 0B000h
        dw 03BAh                        ; CrtStatusPort
        dw 0                            ; VideoCell
        field_at AutoScrollRequest
        db 0, 0, 0, 0, 0, 0             ; AutoScrollRequest .. KeyboardLock
        field_at DirectVideo
        db 0

; ---------------------------------------------------------------------------------------------
        field_at 02ECh                  ; code region 1
%include "core.asm"
%include "screen.asm"
%include "render.asm"
        end_region 0968h, 1

        field_at ScrollDirection
        db 0                            ; ScrollDirection

        field_at 0969h                  ; code region 2
%include "autoscroll.asm"
        end_region 0A6Ch, 2

        field_at CommandTable
        dw LabelJump, CommandLeft, CommandRight, GoToTop, CommandEnd, ExitViewer
        dw CommandPageUp, CommandPageDown, CommandLineDown, CommandLineUp, CommandWrite
        dw CommandFind, CommandContinue, CommandGoToLine, AutoScrollDown, AutoScrollUp

        field_at 0A8Ch                  ; code region 3
%include "navigate.asm"
%include "output.asm"
        end_region 0DA0h, 3

        field_at InsertMode
        db 0                            ; InsertMode

        field_at 0DA1h                  ; code region 4
%include "editor.asm"
        end_region 0F50h, 4

        field_at RestartCount
        dw 0                            ; RestartCount
        dw 0                            ; CommandRunMark
        field_at WritePrompt
        db "  If you want to write to a file enter the file name.", 13, 10
        db "  If you want to print the file enter LPT1 or LPT2", 13, 10, 10
        db "  ENTER: $"
        field_at FileNameField
        db 64
        times 65 db 0                   ; FileNameField
        db 0
        field_at CurrentAttribute
        db 1Fh
        field_at StatusTemplate
        db "Esc=Quit,T=Write,F=Find,C=Cont,Keys=", 18h, ",", 19h, ",", 1Ah, ",", 1Bh
        db ",PgUp,PgDn,Home,End,Row=0000,Col=000 "
        field_at 105Eh
        times 39 db ' '
        field_at ScanCodeTable
        db 4Bh, 4Dh, 47h, 4Fh, 01h, 49h, 51h, 50h, 48h, 14h, 21h, 2Eh, 31h, 1Fh, 16h
        db 0
        field_at TitleField
        times 81 db 0                   ; TitleField, filled per document
        field_at SearchLength
        dw 0
        field_at SearchField
        db 63
        times 64 db 0                   ; SearchField
        field_at LineNumberPrompt
        db 13, "Enter line number:"
        times 61 db ' '
        db 0
        field_at LineNumberField
        db 4, 0, 0, 0, 0, 0             ; LineNumberField
        field_at FindPrompt
        db 13, "Enter string:"
        times 66 db ' '
        db 0
        field_at TopLine
        dw 0, 0, 0                      ; TopLine, LeftOffset, DrawRow
        field_at TextLength
        dw 0, 0, 0                      ; TextLength, LineTableCount, LineTableOffset: per document
        field_at RestartPeriod
        dw 0                            ; RestartPeriod
        field_at RestartSeen
        times 12 db 0                   ; RestartSeen
        field_at 11EBh
        times 1008 db 0                 ; StackArea
        field_at StackTop
        dw 0
        field_at SavedStack
        dw 0, 0
        dw 0, 0
        field_at CommandTail
        times 129 db 0                  ; CommandTail
        field_at ExecParameterBlock
        dw 0, CommandTail, 0, 005Ch, 0, 006Ch, 0

        field_at 1674h                  ; code region 5
%include "command.asm"
        end_region 1768h, 5
