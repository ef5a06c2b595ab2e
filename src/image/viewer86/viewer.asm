; The fixed part of every document image, LoadImageStart up to TextStart of the program's one segment: the entry
; stub, the viewer's 8086 code in its five regions, and the fixed data between them at the
; offsets that the code uses directly. The build takes the code regions, the entry stub and the
; CommandTable from the assembled file; the data is assembled here too so that the code is
; checked against the very layout it runs in.
;
; Runs on any PC: 8086 instructions only, one segment for code, data and stack (CS = DS = ES =
; SS = the PSP segment, as DOS starts the program).

        cpu 8086
        bits 16

%include "layout.inc"

        org LoadImageStart

Origin:

; Asserts that the next byte is the field at the given in-segment offset.
%macro field_at 1
%%here:
%if (%%here - Origin) <> (%1 - LoadImageStart)
%error field misplaced: expected at %1
%endif
%endmacro

; Fills the bytes that no field names with zeros up to the field at the given offset.
%macro zeros_to 1
        times (%1 - LoadImageStart) - ($ - Origin) db 0
        field_at %1
%endmacro

; Pads a code region up to the offset that ends it; fails, naming the region, when the code does
; not fit.
%macro end_region 2
%%here:
%if (%%here - Origin) > (%1 - LoadImageStart)
%error viewer code overflows region %2 (ends before %1)
%endif
        times (%1 - LoadImageStart) - (%%here - Origin) db 0
%endmacro

; The CommandTable entry of a command index: asserts that the entries follow the index order.
%macro command_entry 2
        field_at CommandTable + 2 * %1
        dw %2
%endmacro

; ---------------------------------------------------------------------------------------------
        field_at EntryStub
        mov sp, StackTop
        call StartUp
        mov ax, 4C00h
        int 21h
        int 20h
        end_region EntryStub + EntryStubSize, EntryStub

        field_at BannerBlock            ; the image builder writes its own
        db "This program shows a document. Enter its name at the DOS prompt.", 13, 10
        times EndOfFileMark - ($ - Origin + LoadImageStart) db ' '
        field_at EndOfFileMark
        db 1Ah
        field_at ContinueMessage
        db 13, 10, "Press any key to continue.......$"
        field_at VideoModeMessage
        db 07h, "Wrong video mode, cannot display text", 13, 10, "$"
        field_at VideoSegment
        dw MonochromeVideoSegment
        field_at CrtStatusPort
        dw MonochromeCrtStatusPort
        field_at VideoCell
        dw 0
        field_at AutoScrollRequest
        db 0, 0, 0, 0, 0, 0             ; AutoScrollRequest .. KeyboardLock
        field_at DirectVideo
        db 0

; ---------------------------------------------------------------------------------------------
        field_at CodeRegion1
%include "core.asm"
%include "screen.asm"
%include "render.asm"
        end_region CodeRegion1 + CodeRegion1Size, 1

        field_at ScrollDirection
        db 0                            ; ScrollDirection

        field_at CodeRegion2
%include "autoscroll.asm"
        end_region CodeRegion2 + CodeRegion2Size, 2

        command_entry IndexLabelJump, LabelJump
        command_entry IndexLeft, CommandLeft
        command_entry IndexRight, CommandRight
        command_entry IndexHome, GoToTop
        command_entry IndexEnd, CommandEnd
        command_entry IndexQuit, ExitViewer
        command_entry IndexPageUp, CommandPageUp
        command_entry IndexPageDown, CommandPageDown
        command_entry IndexDown, CommandLineDown
        command_entry IndexUp, CommandLineUp
        command_entry IndexWrite, CommandWrite
        command_entry IndexFind, CommandFind
        command_entry IndexContinue, CommandContinue
        command_entry IndexGoToLine, CommandGoToLine
        command_entry IndexScrollDown, AutoScrollDown
        command_entry IndexScrollUp, AutoScrollUp

        field_at CodeRegion3
%include "navigate.asm"
%include "output.asm"
        end_region CodeRegion3 + CodeRegion3Size, 3

        field_at InsertMode
        db 0                            ; InsertMode

        field_at CodeRegion4
%include "editor.asm"
        end_region CodeRegion4 + CodeRegion4Size, 4

        field_at RestartCount
        dw 0
        field_at RestartPeriod
        dw 0
        field_at WritePrompt
        db "  If you want to write to a file enter the file name.", 13, 10
        db "  If you want to print the file enter LPT1 or LPT2", 13, 10, 10
        db "  ENTER: $"
        field_at FileNameField
        db FileNameLength
        times FileNameLength + 1 db 0
        zeros_to CurrentAttribute
        db InitialTextAttribute
        field_at StatusTemplate
        db "Esc=Quit,T=Write,F=Find,C=Cont,Keys=", 18h, ",", 19h, ",", 1Ah, ",", 1Bh
        db ",PgUp,PgDn,Home,End,Row=0000,Col=000 "
        field_at StatusPadding
        times StatusPaddingSize db ' '
        field_at ScanCodeTable
        db ScanCodeList
        zeros_to TitleField
        times TitleFieldSize db 0       ; filled per document
        field_at SearchLength
        dw 0
        field_at SearchField
        db SearchFieldLength
        times SearchFieldLength + 1 db 0
        field_at LineNumberPrompt
        db 13, "Enter line number:"
        times 61 db ' '
        db 0
        field_at LineNumberField
        db LineNumberFieldLength
        times LineNumberFieldLength + 1 db 0
        field_at FindPrompt
        db 13, "Enter string:"
        times 66 db ' '
        db 0
        field_at TopLine
        dw 0
        field_at LeftOffset
        dw 0
        field_at DrawRow
        dw 0
        field_at TextLength             ; the three size words: per document
        dw 0, 0, 0
        field_at RestartSeen
        times RestartSeenSize db 0
        field_at StackArea
        times StackAreaSize db 0
        field_at StackTop
        dw 0
        field_at SavedStack
        dw 0, 0
        dw 0, 0
        field_at CommandTail
        times CommandTailSize db 0
        field_at ExecParameterBlock
        dw 0, CommandTail, 0, PspFirstFcb, 0, PspSecondFcb, 0

        field_at CodeRegion5
%include "command.asm"
        end_region TextStart, 5
